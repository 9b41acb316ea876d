// Every page of the sample magazines, and of one with full-screen JPEG backgrounds and long
// texts, draws exactly the frame it drew before the drawing path was made faster: decoding,
// copying and stretching must not move a single pixel.
#include "FrameTable.h"
#include "MagazineFixture.h"
#include "PageShow.h"

#include "platform/ImageCodec.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Frame {
    const char* magazine;
    uint32_t view;
    int32_t page;
    uint64_t hash;
};

// Recorded from the drawing path before it was made faster; the text view's frames (and the
// pages that turn to it) again once its text started below the clock and the page number and
// took the text view's ink where the designed colour does not read on its paper; the text
// view's page arrows once more when they were given a face of their own; its long texts once
// more when a closing mark began to take the character it closes down to the next line.
const Frame kFrames[] = {
    {"large", 0, 0, 0x131620cd925db2fcull},   {"large", 0, 1, 0x8f2780f714ea7a23ull},
    {"partial", 0, 0, 0x9c8878b60e736783ull}, {"partial", 0, 1, 0x3f1acfad9581567full},
    {"partial", 0, 4, 0x8c6f948122db5678ull}, {"spring", 0, 0, 0x131620cd925db2fcull},
    {"spring", 0, 1, 0x28f8f8c7e3625154ull},  {"spring", 0, 2, 0x59cfa201c324678aull},
    {"spring", 0, 3, 0x2eb3013f4d8e88e4ull},  {"spring", 0, 4, 0x62022837b035a82bull},
    {"large", 1, 0, 0x28a3920ac33cbc96ull},   {"large", 1, 1, 0x7816de61bb5b9235ull},
    {"partial", 1, 0, 0xa09f1501d078b5fcull}, {"partial", 1, 1, 0x3f1acfad9581567full},
    {"partial", 1, 4, 0x8c6f948122db5678ull}, {"spring", 1, 0, 0x60d14907b3195cc4ull},
    {"spring", 1, 1, 0x28f8f8c7e3625154ull},  {"spring", 1, 2, 0x9ddf9804c3479593ull},
    {"spring", 1, 3, 0x2eb3013f4d8e88e4ull},  {"spring", 1, 4, 0x62022837b035a82bull},
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<int32_t, uint64_t> HashesOf(const std::string& path, uint32_t view)
{
    std::map<int32_t, uint64_t> hashes;
    pageshow::ShowEveryPage(path, view, [&](int32_t index, const plat::Surface& frame) {
        hashes[index] = FrameHash(frame);
        if (const char* keep = std::getenv("QUILLORA_KEEP_FRAMES"))
            plat::ImageCodec::WritePngFile(frame, std::string(keep) + "/" + std::filesystem::path(path).stem().string() +
                                                      "-" + std::to_string(view) + "-" + std::to_string(index) + ".png");
    });
    return hashes;
}

}  // namespace

class PageFramesTest : public MagazineTest {
protected:
    std::string WriteSample(const std::string& name)
    {
        const std::string path = m_dir.Str() + "/prog/" + name + ".hmag";
        const mag::Built built = mag::Build(Describe(ReadText(std::string(QUILLORA_SAMPLES_DIR) + "/" + name + ".txt")));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(built.bytes.data()), std::streamsize(built.bytes.size()));
        return path;
    }
};

TEST_F(PageFramesTest, EveryPageDrawsTheFrameItAlwaysDrew)
{
    const std::string large = m_dir.Str() + "/prog/large.hmag";
    ASSERT_TRUE(pageshow::WriteLargeMagazine(large));
    const std::map<std::string, std::string> paths = {
        {"spring", WriteSample("spring")}, {"partial", WriteSample("partial")}, {"large", large}};
    std::map<std::string, std::map<int32_t, uint64_t>> drawn[2];
    for (uint32_t view = 0; view < 2; ++view)
        for (const auto& [name, path] : paths)
            drawn[view][name] = HashesOf(path, view);
    size_t compared = 0;
    for (const Frame& f : kFrames) {
        const auto& pages = drawn[f.view][f.magazine];
        const auto found = pages.find(f.page);
        ASSERT_NE(found, pages.end()) << f.magazine << " page " << f.page << " was not shown";
        EXPECT_EQ(found->second, f.hash) << f.magazine << " view " << f.view << " page " << f.page;
        ++compared;
    }
    size_t shown = 0;
    for (const auto& view : drawn)
        for (const auto& [name, pages] : view)
            shown += pages.size();
    EXPECT_EQ(shown, compared);
}
