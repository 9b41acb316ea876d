/*
 * Checks that DecodeLzmaFile unpacks an LZMA-alone file to an output path, returns 1 on success or
 * 0 on failure, and reports progress through an optional LzmaProgress that may be null. A round
 * trip of several megabytes runs once with the size in the header and once without. Further tests
 * cover a missing input, a missing output folder and a link already sitting at the output name.
 */
#include <gtest/gtest.h>

#include "DecodeLzmaFile.h"
#include "TempDir.h"
#include "UpdatePackageBuilder.h"

namespace {

// Keeps the reported total and every completed value in call order, so a test can check that
// progress only grows and ends at the total.
class RecordingProgress : public renovix::LzmaProgress {
public:
    uint64_t total = 0;
    std::vector<uint64_t> done;
    void SetTotal(uint64_t value) override { total = value; }
    void SetCompleted(uint64_t value) override { done.push_back(value); }
};

class DecodeLzmaFileTest : public ::testing::TestWithParam<bool> {
protected:
    TempDir m_dir;
};

// Sizes around the decoder's buffer so that several reads and writes happen.
TEST_P(DecodeLzmaFileTest, RoundTripsAndReportsInputProgress)
{
    // 3 << 20 is 3 MiB, and 2 MiB of 'z' follow, giving 5 MiB in all.
    auto data = updatepkg::damage::Garbage(3 << 20, 5);
    data.insert(data.end(), 2 << 20, 'z');
    std::vector<uint8_t> packed;
    // The second option is the test parameter, which the suite name ties to whether the size is
    // written in the header.
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(data, packed, {0, GetParam()}));
    m_dir.Write("in.lzma", packed);
    RecordingProgress progress;

    ASSERT_EQ(renovix::DecodeLzmaFile(m_dir.Path() / "in.lzma", m_dir.Path() / "out", &progress), 1);

    EXPECT_EQ(m_dir.Read("out"), data);
    // Progress counts compressed input bytes, so the total and the last completed value both equal
    // the packed size; is_sorted also accepts repeated values.
    EXPECT_EQ(progress.total, packed.size());
    ASSERT_FALSE(progress.done.empty());
    EXPECT_TRUE(std::is_sorted(progress.done.begin(), progress.done.end()));
    EXPECT_EQ(progress.done.back(), packed.size());
}

INSTANTIATE_TEST_SUITE_P(SizeInHeader, DecodeLzmaFileTest, ::testing::Bool());

TEST(DecodeLzmaFile, FailsWithoutInputAndWithoutAPlaceForTheOutput)
{
    TempDir dir;
    std::vector<uint8_t> packed;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(std::vector<uint8_t>(10, 'a'), packed));
    dir.Write("in.lzma", packed);
    EXPECT_EQ(renovix::DecodeLzmaFile(dir.Path() / "missing", dir.Path() / "out", nullptr), 0);
    EXPECT_EQ(renovix::DecodeLzmaFile(dir.Path() / "in.lzma", dir.Path() / "no/such/folder/out", nullptr), 0);
    // The same input decodes here, so the two failures above come only from the paths.
    EXPECT_EQ(renovix::DecodeLzmaFile(dir.Path() / "in.lzma", dir.Path() / "out", nullptr), 1);
}

TEST(DecodeLzmaFile, NeverWritesThroughALinkAtTheOutputName)
{
    TempDir dir;
    TempDir outside;
    outside.WriteText("victim", "keep");
    std::vector<uint8_t> packed;
    ASSERT_TRUE(updatepkg::CompressLzmaAlone(std::vector<uint8_t>(10, 'a'), packed));
    dir.Write("in.lzma", packed);
    std::filesystem::create_symlink(outside.Path() / "victim", dir.Path() / "out");

    EXPECT_EQ(renovix::DecodeLzmaFile(dir.Path() / "in.lzma", dir.Path() / "out", nullptr), 1);

    // The target keeps its four bytes while "out" reads as the decoded data, so the link was
    // replaced, not written through.
    EXPECT_EQ(outside.Read("victim"), std::vector<unsigned char>({'k', 'e', 'e', 'p'}));
    EXPECT_EQ(dir.Read("out"), std::vector<unsigned char>(10, 'a'));
}

}  // namespace
