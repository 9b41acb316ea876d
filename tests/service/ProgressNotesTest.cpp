// The download's page notes are thinned out without losing the order or the last page.
#include "ProgressNotes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sent {
    uint32_t message, w, l;
    bool operator==(const Sent& o) const { return message == o.message && w == o.w && l == o.l; }
};
std::vector<Sent> g_sent;
void Record(uint32_t m, uint32_t w, uint32_t l)
{
    g_sent.push_back({m, w, l});
}

using Ms = std::chrono::milliseconds;

TEST(ProgressNotes, FirstGoesAtOnceLaterOnesWaitForTheIntervalAndTheLastIsFlushed)
{
    g_sent.clear();
    ProgressNotes notes(80);
    const auto t0 = std::chrono::steady_clock::time_point{} + Ms(1000);
    // Pages 1..5 at 10 ms steps, page 6 at 100 ms (past the interval), page 7 at 110 ms.
    const struct {
        int at;
        uint32_t page;
    } pages[] = {{0, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}, {100, 6}, {110, 7}};
    for (const auto& p : pages)
        notes.Progress(&Record, 0x300A, 9, p.page, t0 + Ms(p.at));
    EXPECT_EQ((std::vector<Sent>{{0x300A, 9, 1}, {0x300A, 9, 6}}), g_sent);
    ASSERT_TRUE(notes.HasWaiting());
    notes.Flush(&Record, t0 + Ms(111));
    notes.Flush(&Record, t0 + Ms(112));  // nothing waits any more
    EXPECT_EQ((std::vector<Sent>{{0x300A, 9, 1}, {0x300A, 9, 6}, {0x300A, 9, 7}}), g_sent);

    // A new download's first page goes at once even right after the last note.
    notes.Restart();
    notes.Progress(&Record, 0x3009, 4, 1, t0 + Ms(113));
    EXPECT_EQ((Sent{0x3009, 4, 1}), g_sent.back());
    EXPECT_FALSE(notes.HasWaiting());
}

}  // namespace
