// The built reader given pictures whose headers promise far more pixels than their bytes
// hold, as list pictures and as an article's pictures, by the service double: the reader
// keeps going, shows them as missing, and holds hardly more memory than with ordinary
// pictures; under a small address-space limit it does not abort.
#include "HomeRunFixture.h"
#include "HostilePictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedReader = true;
#elif defined(__has_feature)
constexpr bool kSanitizedReader = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitizedReader = false;
#endif

// What a hostile picture may add to the reader's peak memory over the same road with the
// double's ordinary pictures.
constexpr long kAllowanceKb = 64 * 1024;

struct Picture {
    const char* what;
    std::vector<uint8_t> bytes;
};

struct Road {
    const char* what;
    std::string script;
    // Checks what the run shows of the pictures.
    void (*check)(const ReaderRun& run, const fs::path& prog, const std::vector<uint8_t>& picture);
};

std::vector<Picture> HostilePictures()
{
    return {{"9000 x 9000 PNG", hostile::HugePng(9000, 9000)},
            {"10000 x 10000 JPEG header", hostile::JpegHeaderOnly(10000, 10000, false)}};
}

class HostilePictureRunTest : public HomeRunFixture {
protected:
    // The list of tab 1 with its picture pair: the pictures arrived and are shown as missing.
    static void CheckList(const ReaderRun& run, const fs::path& prog, const std::vector<uint8_t>& picture)
    {
        int arrived = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(prog / "save" / "pic", ec))
            arrived += ReadAll(e.path()) == std::string(picture.begin(), picture.end());
        EXPECT_GT(arrived, 0) << "the list pictures were served";
        EXPECT_EQ(Field(run.states.at("tab1"), "tab"), "1");
    }

    // The long article: both pictures the server has arrived and are shown as missing; the
    // reader then goes home.
    static void CheckArticle(const ReaderRun& run, const fs::path&, const std::vector<uint8_t>&)
    {
        EXPECT_EQ(Field(run.states.at("article"), "pictures"), "missing,missing,missing,missing");
        EXPECT_EQ(Field(run.states.at("home"), "state"), "0");
    }

    static std::vector<Road> Roads()
    {
        return {{"list picture", "key press Right;" + kTab1Ready + ";state tab1;frame tab1;quit", CheckList},
                {"article picture",
                 kRssReady + ";" + kOpenChina + ";" + kOpenLongArticle +
                     ";state article;frame article;key press F2;wait 10;key press F2;wait 10;state home;quit",
                 CheckArticle}};
    }

    // The picture in a file of the test's folder, for the double to serve.
    std::string PictureFile(const Picture& picture)
    {
        const fs::path file = m_dir.Path() / "picture";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.bytes.data()), std::streamsize(picture.bytes.size()));
        return file.string();
    }
};

TEST_F(HostilePictureRunTest, HostilePicturesAreShownMissingWithinASmallMemoryBound)
{
    for (const Road& road : Roads()) {
        StartDouble();
        ForgetFetched();
        const ReaderRun ordinary = RunReader(road.script, 40);
        ASSERT_EQ(ordinary.status, 0) << road.what << ordinary.errors;
        StopDouble();
        for (const Picture& picture : HostilePictures()) {
            SCOPED_TRACE(std::string(road.what) + ", " + picture.what);
            StartDouble({"--picture", PictureFile(picture)});
            ForgetFetched();
            const ReaderRun run = RunReader(road.script, 40);
            ASSERT_EQ(run.status, 0) << run.errors;
            road.check(run, m_prog, picture.bytes);
            EXPECT_LE(run.peakKb, ordinary.peakKb + kAllowanceKb)
                << "ordinary pictures: " << ordinary.peakKb << " KB";
            StopDouble();
        }
    }
}

// The reader that runs under the address-space limit: this build's own, or, where this build
// is sanitized, the unsanitized one QUILLORA_PLAIN_READER names (the test command builds one),
// as the address and thread sanitizers reserve far more address space than the limit for
// themselves. Empty when there is none.
std::string ReaderUnderALimit()
{
    if (!kSanitizedReader)
        return QUILLORA_READER;
    const char* plain = std::getenv("QUILLORA_PLAIN_READER");
    return plain && *plain ? plain : "";
}

// With 512 MB of address space the reader takes the hostile pictures in its stride.
TEST_F(HostilePictureRunTest, HostilePicturesDoNotAbortTheReaderUnderAnAddressSpaceLimit)
{
    const std::string reader = ReaderUnderALimit();
    if (reader.empty())
        GTEST_SKIP() << "a sanitized reader cannot run with 512 MB of address space, and QUILLORA_PLAIN_READER "
                        "names no unsanitized one";
    ASSERT_TRUE(fs::is_regular_file(reader)) << "QUILLORA_PLAIN_READER: " << reader;
    for (const Road& road : Roads())
        for (const Picture& picture : HostilePictures()) {
            SCOPED_TRACE(std::string(road.what) + ", " + picture.what);
            StartDouble({"--picture", PictureFile(picture)});
            ForgetFetched();
            const ReaderRun run = RunReader(road.script, 40, "/bin/sh",
                                            {"-c", "ulimit -v 524288 && exec \"$0\"", reader});
            ASSERT_EQ(run.status, 0) << run.errors;
            road.check(run, m_prog, picture.bytes);
            StopDouble();
        }
}

}  // namespace
