// The double's account: a charge spends the balance (then the monthly balance) and marks the
// issue paid; a paid issue is flagged in the lists, never charged twice, and only its pages
// past the cover and catalog are refused (status 131 and the price) until it is paid.
#include "servicedouble/ByteReader.h"
#include "servicedouble/DefaultScript.h"
#include "servicedouble/ReplyBuilder.h"
#include "servicedouble/SampleData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace servicedouble;

constexpr uint32_t kIssue = 77;
constexpr uint16_t kCharge = 0x8129;
constexpr uint16_t kPages = 0x8207;
constexpr uint16_t kAccount = 0x8121;

// A model with one charged issue (2.50 in both price words) of three pages, the second the
// catalog, and the given balances.
ServiceModel ChargedIssueModel(uint32_t balance, uint32_t monthly)
{
    ServiceModel model;
    model.prices[kIssue] = {kIssue, Money(2, 50), Money(2, 50), 0, 0, 0, 0, 0, 0};
    model.account.a = balance;
    model.account.b = monthly;
    model.magazines[kIssue] = SampleData::BuildMagazine(u"刊", 500);
    return model;
}

Replies Ask(ServiceModel& model, uint16_t code, const DecodedFields& fields)
{
    RequestRecord request;
    request.header.code = code;
    request.fields = fields;
    return DefaultScript::Answer(request, model);
}

uint8_t ChargeStatus(ServiceModel& model, uint32_t magazineId)
{
    DecodedFields f;
    f.SetNumber("userId", SampleData::kUserId);
    f.SetNumber("magazineId", magazineId);
    const Replies replies = Ask(model, kCharge, f);
    return replies.size() == 1 && !replies[0].body.empty() ? replies[0].body[0] : 0xFF;
}

// The page reply's body for page 'number' of the open issue.
Bytes PageReply(ServiceModel& model, uint32_t number)
{
    DecodedFields f;
    f.SetNumber("magazineId", kIssue);
    f.SetNumber("session", model.OpenMagazine(SampleData::kUserId, kIssue));
    f.SetNumbers("pages", {number});
    const Replies replies = Ask(model, kPages, f);
    return replies.size() == 1 ? replies[0].body : Bytes{};
}

// The account data the next login fetches: the balance and the monthly balance.
std::pair<uint32_t, uint32_t> AccountReply(ServiceModel& model)
{
    const Replies replies = Ask(model, kAccount, {});
    EXPECT_EQ(replies.size(), 1u);
    ByteReader in(replies.at(0).body);
    in.U8();
    const uint32_t balance = in.U32();
    return {balance, in.U32()};
}

TEST(ServiceDoubleAccount, ChargeTakesThePriceFromTheBalanceThenTheMonthlyBalance)
{
    const struct {
        const char* what;
        uint32_t balance, monthly;
        bool paidBefore;
        uint8_t status;
        uint32_t balanceAfter, monthlyAfter;
    } cases[] = {
        {"the balance pays it all", Money(20, 0), Money(0, 30), false, 0, Money(17, 50), Money(0, 30)},
        {"the monthly balance pays what the balance lacks", Money(2, 0), Money(0, 80), false, 0, 0, Money(0, 30)},
        {"exactly both together", Money(2, 0), Money(0, 50), false, 0, 0, 0},
        {"one hundredth short: refused, nothing taken", Money(2, 0), Money(0, 49), false, 128, Money(2, 0),
         Money(0, 49)},
        {"paid before: accepted, nothing taken", Money(1, 0), 0, true, 0, Money(1, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceModel model = ChargedIssueModel(c.balance, c.monthly);
        if (c.paidBefore)
            model.paid.insert(kIssue);
        EXPECT_EQ(ChargeStatus(model, kIssue), c.status);
        EXPECT_EQ(AccountReply(model), std::make_pair(c.balanceAfter, c.monthlyAfter));
        EXPECT_EQ(model.paid.count(kIssue), c.status == 0 ? 1u : 0u);
    }
}

// Two issues of 2.50 against a balance of 3.00 and a monthly balance of 0.30: the first is
// paid from the balance, the second no longer fits; a charge of the first again takes nothing.
TEST(ServiceDoubleAccount, TwoChargesAgainstABalanceForOne)
{
    ServiceModel model = ChargedIssueModel(Money(3, 0), Money(0, 30));
    model.prices[kIssue + 1] = {kIssue + 1, Money(2, 50), Money(2, 50), 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ChargeStatus(model, kIssue), 0);
    EXPECT_EQ(ChargeStatus(model, kIssue + 1), DefaultScript::kChargeRefused);
    EXPECT_EQ(ChargeStatus(model, kIssue), 0);
    EXPECT_EQ(AccountReply(model), std::make_pair(Money(0, 50), Money(0, 30)));
}

TEST(ServiceDoubleAccount, PaidIssuesAreFlaggedInEveryList)
{
    ServiceModel model;
    TitleEntry paid, unpaid;
    paid.titleId = kIssue;
    unpaid.titleId = kIssue + 1;
    model.paid.insert(kIssue);
    const std::vector<TitleEntry> served = model.ServedTo({paid, unpaid});
    EXPECT_EQ(served[0].flag, 1);
    EXPECT_EQ(served[1].flag, 0);

    // The flag travels in the list reply as the entry's byte after its magazine id.
    model.listsByKind[1] = {unpaid, paid};
    DecodedFields f;
    f.SetNumber("listKind", 1);
    f.SetNumber("variant", 1);
    const Replies replies = Ask(model, 0x8101, f);
    ASSERT_EQ(replies.size(), 1u);
    ByteReader in(replies[0].body);
    in.Skip(4);
    std::vector<std::pair<uint32_t, uint8_t>> flags;
    for (int i = 0; i < 2; ++i) {
        in.U16();
        in.Skip(2 * in.U16());
        const uint32_t id = in.U32();
        flags.emplace_back(id, in.U8());
        for (int text = 0; text < 2; ++text)
            in.Skip(2 * in.U16());
        EXPECT_EQ(in.U8(), 0u) << "no issues";
    }
    EXPECT_EQ(flags, (std::vector<std::pair<uint32_t, uint8_t>>{{kIssue + 1, 0}, {kIssue, 1}}));
}

// Unpaid, the cover (page 1) and the catalog (page 2, flagged in the page table) come, the
// content page is refused with 131 and the price; once charged, it comes too. A free issue's
// pages come unpaid.
TEST(ServiceDoubleAccount, PagesPastThePreviewWaitForTheCharge)
{
    const Bytes refused = ReplyBuilder::RefusedMagazine(Money(2, 50));
    ASSERT_EQ(refused, (Bytes{131, 0x32, 0x02, 0, 0}));
    ServiceModel model = ChargedIssueModel(Money(20, 0), 0);
    const struct {
        const char* what;
        uint32_t page;
        bool charged;
        bool refusedReply;
    } cases[] = {
        {"cover, unpaid", 1, false, false},
        {"catalog, unpaid", 2, false, false},
        {"content, unpaid", 3, false, true},
        {"content, paid", 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.charged) {
            ASSERT_EQ(ChargeStatus(model, kIssue), 0);
        }
        const Bytes reply = PageReply(model, c.page);
        ASSERT_FALSE(reply.empty());
        if (c.refusedReply) {
            EXPECT_EQ(reply, refused);
        } else {
            EXPECT_EQ(reply[0], ReplyBuilder::kOk);
            EXPECT_EQ(reply.back(), model.magazines[kIssue].pages[c.page - 1].back());
        }
    }

    ServiceModel free = ChargedIssueModel(0, 0);
    free.prices.erase(kIssue);
    EXPECT_EQ(PageReply(free, 3)[0], ReplyBuilder::kOk);
}

} // namespace
