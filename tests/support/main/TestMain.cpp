// The main of every test program. Each run gets a runtime folder of its own
// (XDG_RUNTIME_DIR, inherited by the programs the tests start), so that windows a test
// registers never meet the user's running programs or another test run, and the folder
// goes when the run ends. A test program started by a test (a child window process)
// keeps the runtime folder its parent gave it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kMarker = "QUILLORA_TEST_PRIVATE_RUNTIME";

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv(kMarker))
        return RUN_ALL_TESTS();
    std::string runtime = (std::filesystem::temp_directory_path() / "quillora-runtime-XXXXXX").string();
    if (!mkdtemp(runtime.data())) {
        fprintf(stderr, "cannot make a private runtime folder in %s\n", runtime.c_str());
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv(kMarker, "1", 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
    return result;
}
