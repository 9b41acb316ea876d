// Charged issues against the double's account, in the built readers driven by keys: read now
// of an unpaid issue shows its cover and catalog, is refused past them (status 131) and the
// viewer asks to pay; paid, the rest of the issue comes. What the account paid stays paid for
// the double's run (flagged in the lists, never charged again), and each charge leaves the
// balance with what is left.
#include "HomeRunFixture.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

class PaidIssueRunTest : public HomeRunFixture {
protected:
    void SetUp() override
    {
        HomeRunFixture::SetUp();
        m_paid.clear();  // the account has paid nothing
    }

    // A fresh start of the reader on the same double: nothing kept of the issue read before.
    void ForgetIssues()
    {
        ForgetFetched();
        for (const char* kept : {"save/mag", "10001/system"})
            fs::remove_all(m_prog / kept);
    }
};

// The first line at or after 'from' that holds 'what' (lines.size() when none).
size_t Find(const std::vector<std::string>& lines, const std::string& what, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(what) != std::string::npos)
            return i;
    return lines.size();
}

// The Pocket PC and Smartphone boards put the tree's cursor on read now and run it with the
// left soft key; the reduced board runs the focused action with Enter.
const std::string kFullReadNow = "key press Right;" + kTab1Ready +
                                 ";key press Down;key press Right;key press Down;key press Enter;"
                                 "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;key press F1;";
const std::string kReducedReadNow = "key press Right;" + kTab1Ready +
                                    ";key press Down;key press Right;key press Down;key press Enter;"
                                    "waitmsg 0x3014 30000;waitmsg 0x3006 30000;wait 10;key press Enter;";

// Every page of 春季特刊 in turn, its page id and a frame of each.
std::string EveryPage(const std::string& prefix)
{
    std::string steps;
    for (int page = 0; page < 5; ++page)
        steps += (page ? "key press Right;wait 300;" : "") + std::string("state page") + std::to_string(page) +
                 ";frame " + prefix + "-page" + std::to_string(page) + ";";
    return steps;
}

TEST_F(PaidIssueRunTest, ReadNowOfAnUnpaidIssueAsksToPayAndThenReadsOn)
{
    const struct {
        const char* name;
        const char* program;
        bool reduced;
    } builds[] = {{"pocketpc", QUILLORA_READER, false},
                  {"smartphone", QUILLORA_READER_SMARTPHONE, false},
                  {"reduced", QUILLORA_READER_REDUCED, true}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.name);
        ForgetIssues();
        UseIconsOf(m_prog, b.program);
        StartDouble();
        const std::string prefix = std::string(b.name) + "-paid";
        const ReaderRun run = RunReader((b.reduced ? kReducedReadNow : kFullReadNow) +
                                            "waitstate question=2 30000;wait 300;state asked;frame " + prefix +
                                            "-asked;key press F1;waitmsg 0x301B 30000;waitmsg 0x300C 30000;"
                                            "waitstate worker=idle 30000;wait 300;" +
                                            EveryPage(prefix) + "quit",
                                        60, b.program);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("not seen"), std::string::npos) << run.errors;

        // The viewer is open on the issue and asks for its price.
        const std::string asked = run.states.at("asked");
        ExpectFields(asked, {{"screen", "viewer"}, {"magazine", "5001"}, {"question", "2"}});
        EXPECT_NE(Field(asked, "asks").find("2.50"), std::string::npos) << asked;
        // Paid, every page is there.
        for (int page = 0; page < 5; ++page) {
            const std::string line = run.states.at("page" + std::to_string(page));
            ExpectFields(line, {{"magazine", "5001"}, {"page", std::to_string(page)},
                                {"pageid", std::to_string(100 + page)}, {"question", "0"}});
        }

        // Page 3 is asked for and refused, then the charge, then the rest of the issue.
        const std::vector<std::string> log = Lines(RequestLog());
        const size_t refused = Find(log, "0x8207 pages magazine=5001 pages=3");
        const size_t charge = Find(log, "0x8129 magazine flag magazine=5001");
        ASSERT_LT(refused, charge) << RequestLog();
        EXPECT_LT(Find(log, "0x8207 pages magazine=5001 pages=3", charge + 1), log.size()) << RequestLog();
        EXPECT_EQ(Find(log, "0x8129", charge + 1), log.size()) << "charged once";
        StopDouble();
    }
}

// Paid once, an issue stays paid for the double's run: a restarted reader is neither asked nor
// charged again and reads it whole; the same holds for an issue the double starts paid.
TEST_F(PaidIssueRunTest, PaidIssueIsNotChargedAgainAfterARestart)
{
    const struct {
        const char* what;
        std::vector<std::string> options;
        int charges;  // 0x8129 the first run sends
    } cases[] = {
        {"paid in an earlier run", {}, 1},
        {"paid when the double starts", {"--paid", "5001"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetIssues();
        StartDouble(c.options);
        const std::string pay = c.charges ? "waitstate question=2 30000;key press F1;waitmsg 0x301B 30000;" : "";
        ReaderRun run = RunReader(kFullReadNow + pay + "waitmsg 0x300C 30000;waitstate worker=idle 30000;quit");
        ASSERT_EQ(run.status, 0) << run.errors;

        ForgetIssues();
        run = RunReader(kFullReadNow + "waitmsg 0x300C 30000;waitstate worker=idle 30000;wait 300;state read;quit");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("not seen"), std::string::npos) << run.errors;
        ExpectFields(run.states.at("read"), {{"screen", "viewer"}, {"magazine", "5001"}, {"question", "0"}});
        const std::string log = RequestLog();
        EXPECT_EQ(Count(log, "0x8129"), c.charges) << log;
        EXPECT_GE(Count(log, "0x8207 pages magazine=5001 pages=5\n"), 2) << "read whole in both runs\n" << log;
        StopDouble();
    }
}

// Two issues of 2.50 against a balance of 3.00 (monthly 0.30): the first is paid from the
// balance, the second is refused; the account page of the next start shows what is left.
TEST_F(PaidIssueRunTest, BalanceAfterTwoChargesIsWhatIsLeft)
{
    StartDouble({"--balance", "3.00"});
    const std::string download = ";key press Down;key press F1;wait 10;key press F1;waitmsg 0x301B 30000;wait 10;";
    ReaderRun run = RunReader("key press Right;" + kTab1Ready +
                              ";key press Down;key press Right;key press Down;key press Enter;waitmsg 0x3014 30000;"
                              "wait 10" + download + "state first;key press F2;wait 300;key press Down;"
                              "key press Enter;waitmsg 0x3014 30000;wait 10" + download + "state second;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Field(run.states.at("first"), "message"), "已加入下载队列") << run.states.at("first");
    EXPECT_EQ(Field(run.states.at("second"), "message"), "余额不足,未能订阅") << run.states.at("second");

    run = RunReader("waitmsg 0x3003 30000;waitmsg 0x3017 30000;pen down 30 181;pen up 30 181;wait 100;"
                    "state account;frame balance-after-two-charges;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string account = Field(run.states.at("account"), "account");
    std::vector<std::string> lines;
    std::istringstream parts(account);
    for (std::string line; std::getline(parts, line, '|');)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u) << run.states.at("account");
    EXPECT_NE(lines[2].find("0.50"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("0.30"), std::string::npos) << lines[3];
    EXPECT_EQ(Count(RequestLog(), "0x8129"), 2);
}

// The account the double starts with, as its options name it and as it prints it; a paid
// list that is no list of ids stops it with its usage.
TEST_F(PaidIssueRunTest, DoubleStartsWithTheAccountItsOptionsName)
{
    const struct {
        std::vector<std::string> options;
        const char* printed;
    } started[] = {
        {{}, "account: balance 20.00, monthly balance 0.30, paid issues: none"},
        {{"--paid", "5002,5001", "--paid", "9001"}, "account: balance 20.00, monthly balance 0.30, paid issues: 5001,5002,9001"},
        {{"--balance", "3.00", "--paid", "6002"}, "account: balance 3.00, monthly balance 0.30, paid issues: 6002"},
    };
    for (const auto& c : started) {
        SCOPED_TRACE(c.printed);
        StartDouble(c.options);
        EXPECT_NE(ReadAll(m_dir.Path() / "double.out").find(std::string(c.printed) + "\n"), std::string::npos)
            << ReadAll(m_dir.Path() / "double.out");
        StopDouble();
    }
    for (const char* refused : {"0", "5001,", "", "5001,x", ",5001"}) {
        SCOPED_TRACE(refused);
        ReaderProcess bad({}, {"--paid", refused}, QUILLORA_SERVICEDOUBLE, (m_dir.Path() / "bad.out").string());
        EXPECT_EQ(bad.Wait(kBusyMachineSeconds), 2);
        EXPECT_NE(ReadAll(m_dir.Path() / "bad.out").find("[--paid ID[,ID...] ...]"), std::string::npos);
    }
}

}  // namespace
}  // namespace e2e
