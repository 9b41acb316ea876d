#include "UpdaterProcessFixture.h"
#include "TextLines.h"

#include <cstdlib>

#include "platform/ImageCodec.h"

namespace fs = std::filesystem;

namespace updater_test {

// A function-local static, built on first call, so the list exists whenever a suite instantiation
// asks for it.
const std::vector<Build>& AllBuilds()
{
    static const std::vector<Build> builds{{"PocketPc", RENOVIX_POCKETPC},
                                           {"Smartphone1", RENOVIX_SMARTPHONE1},
                                           {"Smartphone2", RENOVIX_SMARTPHONE2}};
    return builds;
}

void PrintTo(const Build& build, std::ostream* os)
{
    *os << build.name;
}

UpdaterProcessTest::UpdaterProcessTest()
{
    ChildProcesses::BecomeSubreaper();
    fs::create_directories(Root() / "install");
    fs::create_directories(Root() / "icon");
    // The logo is copied in so that, by default, no missing-logo box appears.
    // MissingLogoIsReportedAndTheUpdateGoesOn removes it on purpose.
    fs::copy_file(QUILLORA_ICON_LOGO, Root() / "icon/logo.png");
    // The v1 reader gets owner_all so it can run. The permission check after an update expects
    // exactly these bits on the new reader.
    Put("Quillora.exe", ReaderScript("v1"), fs::perms::owner_all);
}

std::vector<uint8_t> UpdaterProcessTest::ReaderScript(const std::string& version)
{
    // Each start appends its version as one line to reader.log in the folder named by
    // QUILLORA_PROGRAM_DIR. For example, ReaderScript("v2") started once leaves "v2\n".
    return Bytes("#!/bin/sh\necho " + version + " >> \"$QUILLORA_PROGRAM_DIR/reader.log\"\n");
}

// Replaces permissions exactly, as in the in-process fixture.
void UpdaterProcessTest::Put(const std::string& relative, const std::vector<uint8_t>& bytes, fs::perms perms)
{
    m_dir.Write(relative, bytes);
    fs::permissions(Root() / relative, perms, fs::perm_options::replace);
}

void UpdaterProcessTest::PutPackage(const updatepkg::UpdatePackageBuilder& builder)
{
    std::vector<uint8_t> package;
    ASSERT_TRUE(builder.BuildPackage(package, {1, true}));
    PutPackage(package);
}

void UpdaterProcessTest::PutPackage(const std::vector<uint8_t>& package)
{
    m_dir.Write("install/update.pkg", package);
}

bool UpdaterProcessTest::Has(const std::string& relative) const
{
    std::error_code ec;
    return fs::symlink_status(Root() / relative, ec).type() != fs::file_type::not_found;
}

std::string UpdaterProcessTest::Text(const std::string& relative) const
{
    const auto bytes = m_dir.Read(relative);
    return std::string(bytes.begin(), bytes.end());
}

namespace {

// The base for every child: headless backend, the program folder, this test's runtime folder, an
// empty QUILLORA_MSGBOX answer script and the LeakSanitizer suppressions file.
std::map<std::string, std::string> BaseEnvironment(const fs::path& folder, const std::string& runtime)
{
    return {{"QUILLORA_BACKEND", "headless"},
            {"QUILLORA_PROGRAM_DIR", folder.string()},
            {"XDG_RUNTIME_DIR", runtime},
            {"QUILLORA_MSGBOX", ""},
            {"LSAN_OPTIONS", std::string("suppressions=") + LSAN_SUPPRESSIONS}};
}

}  // namespace

void UpdaterProcessTest::StartRunningReader(const std::string& title)
{
    const auto log = (m_runtime.Path() / "standin.log").string();
    const auto env = ChildProcesses::Environment(BaseEnvironment(Root(), m_runtime.Str()));
    m_readerPid = ChildProcesses::Start(STANDIN_READER, {title, log}, env);
    ASSERT_GT(m_readerPid, 0);
    // Its window is registered before it notes "up".
    for (int i = 0; i < 5000 && !fs::exists(log); ++i)
        usleep(2000);
    ASSERT_TRUE(fs::exists(log)) << "the stand-in reader did not come up";
}

ChildResult UpdaterProcessTest::RunUpdater(const char* program, const std::map<std::string, std::string>& extra)
{
    auto vars = BaseEnvironment(Root(), m_runtime.Str());
    // Map assignment lets an extra variable overwrite a base one, for example a non-empty
    // QUILLORA_MSGBOX.
    for (const auto& [name, value] : extra)
        vars[name] = value;
    // The updater's error output goes to this file in the runtime folder and comes back as
    // run.errors.
    const auto errors = (m_runtime.Path() / "updater.err").string();
    ChildResult result = ChildProcesses::Run(program, {}, ChildProcesses::Environment(vars), errors);
    // Readers it started, and a stand-in it closed, end on their own.
    ChildProcesses::WaitForAll();
    return result;
}

std::vector<std::string> UpdaterProcessTest::ReaderStarts() const
{
    // A reader that never started leaves no reader.log. That reads as no starts rather than
    // failing in Read.
    return Has("reader.log") ? Lines(Text("reader.log")) : std::vector<std::string>{};
}

// Keeps lines that begin with "message box " and strips those 12 characters. For example, "message
// box [] text (style 16): answer 1" becomes "[] text (style 16): answer 1".
std::vector<std::string> UpdaterProcessTest::MessageBoxes(const ChildResult& run)
{
    std::vector<std::string> boxes;
    for (const auto& line : Lines(run.errors))
        if (line.rfind("message box ", 0) == 0)
            boxes.push_back(line.substr(12));
    return boxes;
}

// reader.log is always skipped because every reader start changes it. Entries under install are
// skipped only when withInstall is false, and recursion into install is not disabled. Links are
// not followed and fall into "other" with their own permission bits.
TreeSnapshot UpdaterProcessTest::Snapshot(bool withInstall) const
{
    TreeSnapshot tree;
    for (auto it = fs::recursive_directory_iterator(Root()); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = it->path().lexically_relative(Root()).string();
        if (relative == "reader.log" || (!withInstall && relative.rfind("install", 0) == 0))
            continue;
        const auto status = it->symlink_status();
        FileState state{"other", {}, status.permissions()};
        if (status.type() == fs::file_type::regular)
            state = {"file", m_dir.Read(relative), status.permissions()};
        else if (status.type() == fs::file_type::directory)
            state.kind = "folder";
        tree[relative] = state;
    }
    return tree;
}

}  // namespace updater_test
