// The sample magazines a newcomer opens first, each opened by its path in the built reader and
// turned page by page: every page comes, with its own page id, and the pages of 样例杂志 show
// their text.
#include "HomeRunFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

using SampleMagazineRunTest = HomeRunFixture;

// Pixels of the rectangle near the colour (each channel within 60).
int CountNear(const plat::Surface& s, int x0, int y0, int w, int h, int r, int g, int b)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const plat::Color c = s.ColorAt(x, y);
            n += std::abs(c.r - r) < 60 && std::abs(c.g - g) < 60 && std::abs(c.b - b) < 60;
        }
    return n;
}

TEST_F(SampleMagazineRunTest, EverySampleOpensAtEachPage)
{
    const struct {
        const char* file;
        uint32_t id;
        std::vector<uint32_t> pageIds;  // as the viewer turns through them
    } samples[] = {
        {"sample.hmag", 9001, {1001, 1002, 1003, 1004}},
        {"spring.hmag", 5001, {100, 101, 102, 103, 104}},
        {"partial.hmag", 5002, {200, 201, 204}},  // pages 3 and 4 are missing
        {"autumn.hmag", 5003, {300, 301, 302}},
    };
    const std::string folder = QUILLORA_SAMPLE_MAGAZINES;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const std::string name = std::string("sample-") + std::to_string(s.id);
        std::string script = "waitstate screen=viewer 30000;wait 300;";
        for (size_t i = 0; i < s.pageIds.size(); ++i)
            script += (i ? "key press Right;wait 300;" : "") + std::string("state p") + std::to_string(i) + ";frame " +
                      name + "-p" + std::to_string(i) + ";";
        const ReaderRun run = RunReader(script + "quit", 30, QUILLORA_READER, {folder + "/" + s.file});
        ASSERT_EQ(run.status, 0) << run.errors;
        for (size_t i = 0; i < s.pageIds.size(); ++i) {
            std::string key = "p";
            key += std::to_string(i);
            const std::string line = run.states.at(key);
            ExpectFields(line, {{"screen", "viewer"}, {"magazine", std::to_string(s.id)},
                                {"pageid", std::to_string(s.pageIds[i])}});
        }
    }

    // 样例杂志: the cover is its cover picture (stripes of its colour over the whole page, the
    // background the service's cover replies carry), then dark text on every page, the third
    // below its picture.
    const plat::Surface cover = Frame("sample-9001-p0");
    EXPECT_GT(CountNear(cover, 0, 30, 240, 270, 200, 80, 60), 20000) << "the cover's picture";
    for (const auto& [page, top] : {std::pair{"sample-9001-p1", 30}, {"sample-9001-p2", 180}, {"sample-9001-p3", 30}}) {
        SCOPED_TRACE(page);
        EXPECT_GT(CountNear(Frame(page), 0, top, 240, 100, 0, 0, 0), 300) << "text drawn";
    }
    EXPECT_GT(CountNear(Frame("sample-9001-p2"), 0, 30, 240, 150, 90, 170, 90), 5000) << "the picture";
}

}  // namespace
}  // namespace e2e
