// The link's freshness: log in again after ten idle minutes, keep alive from five,
// counting the date; the clock timer's keep-alive posting.
#include "TransactionFixture.h"

#include "EventCodes.h"

// One row: the last activity (a zero day means none is marked), the clock time, and KeepAlive's
// expected answer and whether it runs the keep-alive exchange.
struct IdleCase {
    const char* name;
    DateStamp activity;
    DateStamp now;
    int expected;       // KeepAlive's answer, the keep-alive exchange answering 1
    bool exchanges;     // whether the keep-alive exchange runs
};

class TransactionIdleTest : public TransactionTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(TransactionIdleTest, KeepAliveAnswersByIdleTime)
{
    const IdleCase& c = GetParam();
    SetNow(c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute);
    if (c.activity.day)
        Worker().MarkActivity(c.activity);
    EXPECT_EQ(c.expected, Worker().KeepAlive());
    // KeepAlive runs the exchange itself, so its run is already recorded when the call returns.
    EXPECT_EQ(c.exchanges ? 1u : 0u, Runs().size());
    if (c.exchanges) {
        EXPECT_EQ(request::kKeepAlive, Runs()[0].code);
    }
}

#define AT(y, mo, d, h, mi) Stamp(y, mo, d, h, mi)
// Idle minutes are counted across the date: 23:58 to 0:01 is 3 minutes and 23:57 on the month's
// last day to 0:04 is 7, while the same clock a day later is far past ten. Under 5 answers 1
// quietly, 5 to 10 exchanges, beyond 10 or with the clock behind the activity answers 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TransactionIdleTest,
    ::testing::Values(IdleCase{"NeverLoggedIn", DateStamp{}, AT(2026, 3, 14, 9, 0), 0, false},
                      IdleCase{"FourMinutes", AT(2026, 3, 14, 9, 0), AT(2026, 3, 14, 9, 4), 1, false},
                      IdleCase{"FiveMinutes", AT(2026, 3, 14, 9, 0), AT(2026, 3, 14, 9, 5), 1, true},
                      IdleCase{"TenMinutes", AT(2026, 3, 14, 9, 0), AT(2026, 3, 14, 9, 10), 1, true},
                      IdleCase{"ElevenMinutes", AT(2026, 3, 14, 9, 0), AT(2026, 3, 14, 9, 11), 0, false},
                      IdleCase{"AcrossMidnight", AT(2026, 3, 14, 23, 58), AT(2026, 3, 15, 0, 1), 1, false},
                      IdleCase{"SameTimeNextDay", AT(2026, 3, 14, 9, 0), AT(2026, 3, 15, 9, 2), 0, false},
                      IdleCase{"AcrossMonthEnd", AT(2026, 2, 28, 23, 57), AT(2026, 3, 1, 0, 4), 1, true},
                      IdleCase{"ClockSetBack", AT(2026, 3, 14, 9, 30), AT(2026, 3, 14, 9, 0), 0, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });
#undef AT

TEST_F(TransactionTest, FailedKeepAliveExchangeMeansLogInAgain)
{
    SetNow(2026, 3, 14, 9, 7);
    Worker().MarkActivity(Stamp(2026, 3, 14, 9, 0));
    // Seven idle minutes call for an exchange, and its answer 0 becomes KeepAlive's 0.
    Answer(request::kKeepAlive, 0);
    EXPECT_EQ(0, Worker().KeepAlive());
}

TEST_F(TransactionTest, ClockTickPostsOneKeepAlivePerMinuteOnceIdleMoreThanFiveMinutes)
{
    Worker().OnTimerTick();  // no login yet: nothing
    Worker().MarkActivity(Stamp(2026, 3, 14, 9, 0));
    SetNow(2026, 3, 14, 9, 5);
    // Exactly five idle minutes is not more than five, so this tick posts nothing.
    Worker().OnTimerTick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Runs().empty());
    // From six idle minutes each tick in a new minute posts one keep-alive at priority 1; a second
    // tick within the same minute adds nothing.
    SetNow(2026, 3, 14, 9, 6);
    Worker().OnTimerTick();
    Worker().OnTimerTick();  // the same minute again
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(1u, Runs().size());
    EXPECT_EQ(request::kKeepAlive, Runs()[0].code);
    EXPECT_EQ(1u, Runs()[0].priority);
    SetNow(2026, 3, 14, 9, 7);
    Worker().OnTimerTick();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2u, Runs().size());
}
