// The reduced reader's GPRS rule over the platform's active dial-up entries: the first of
// the two known entries decides; the WAP one is hung up and the Internet network opened.
#include "ReducedConnection.h"

#include "platform/PlatformDevice.h"
#include "platform/PlatformText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: the scripted active entries, whether opening the Internet network succeeds, the
// results expected from both functions and the device calls the ensure run must log, in order.
struct GprsCase {
    const char* name;
    std::u16string active;  // the QUILLORA_CONNECTION format
    bool internetOpens;
    int check;              // CheckGprsEntry
    int ensured;            // EnsureGprsConnection
    std::vector<std::string> calls;
};

// Joins the names with commas, so {A, B} gives "A,B" and no names give an empty string, which the
// table also writes directly for no active entry.
std::u16string Entries(std::initializer_list<std::u16string> names)
{
    std::u16string out;
    for (const std::u16string& n : names)
        out += (out.empty() ? u"" : u",") + n;
    return out;
}

// UTF-8 copies of the two known entry names, so they can be spliced into expected log lines such
// as "hangup <name> ok".
const std::string kWap = plat::Utf16ToUtf8(std::u16string_view(kWapEntry));
const std::string kInternet = plat::Utf16ToUtf8(std::u16string_view(kInternetEntry));

class GprsRule : public ::testing::TestWithParam<GprsCase> {
protected:
    // Clears the scripted device, so one case's connections and call log never reach the next
    // test.
    void TearDown() override { plat::Device::Reset(); }
};

}  // namespace

// Each run starts from a fresh reset with the same script: run 0 checks CheckGprsEntry alone, and
// run 1 checks EnsureGprsConnection, whose call log therefore holds only its own calls.
TEST_P(GprsRule, FirstKnownEntryDecides)
{
    const GprsCase& c = GetParam();
    for (int run = 0; run < 2; ++run) {
        plat::Device::Reset();
        plat::Device::ScriptConnections(c.active);
        plat::Device::ScriptNetworkResult(plat::Network::Internet, c.internetOpens);
        if (run == 0) {
            EXPECT_EQ(CheckGprsEntry(), c.check);
            continue;
        }
        EXPECT_EQ(EnsureGprsConnection(), c.ensured);
        EXPECT_EQ(plat::Device::ConnectionCalls(), c.calls);
        // Either nothing was opened or exactly the Internet network was.
        EXPECT_TRUE(plat::Device::OpenedNetworks().empty() ||
                    plat::Device::OpenedNetworks() == std::vector<plat::Network>{plat::Network::Internet})
            << "never the WAP network";
    }
}

// In the HangUpRefused and ListingFails rows, a trailing "!" comes with the failing hang-up or
// listing; both rows expect -1 from the check and 0 from the ensure call.
INSTANTIATE_TEST_SUITE_P(
    Table, GprsRule,
    ::testing::Values(
        GprsCase{"InternetFirstLeftAlone", Entries({kInternetEntry, kWapEntry}), true, 1, 1, {"list 2"}},
        GprsCase{"WapFirstHungUpAndInternetOpened", Entries({kWapEntry, kInternetEntry}), true, 0, 1,
                 {"list 2", "hangup " + kWap + " ok", "open internet ok"}},
        GprsCase{"OtherEntriesSkipped", Entries({u"CMNET", u"office", kWapEntry}), true, 0, 1,
                 {"list 3", "hangup " + kWap + " ok", "open internet ok"}},
        GprsCase{"NoneActiveOpensInternet", u"", true, 0, 1, {"list 0", "open internet ok"}},
        GprsCase{"OnlyUnknownEntries", u"CMNET", false, 0, 0, {"list 1", "open internet failed"}},
        GprsCase{"HangUpRefused", Entries({kWapEntry + std::u16string(u"!")}), true, -1, 0,
                 {"list 1", "hangup " + kWap + " failed"}},
        GprsCase{"ListingFails", u"!", true, -1, 0, {"list failed"}},
        // Names are compared whole: a longer name with the same start is another entry.
        GprsCase{"NamesComparedWhole", Entries({kInternetEntry + std::u16string(u"2")}), true, 0, 1,
                 {"list 1", "open internet ok"}}),
    [](const ::testing::TestParamInfo<GprsCase>& info) { return std::string(info.param.name); });

// This plain test has no fixture TearDown, so it resets the device itself at the end.
TEST(GprsRuleEntries, HungUpEntryIsGoneFromTheActiveList)
{
    plat::Device::ScriptConnections(Entries({kWapEntry, u"CMNET"}));
    ASSERT_EQ(EnsureGprsConnection(), 1);
    std::vector<std::u16string> active;
    ASSERT_TRUE(plat::Device::ListActiveConnections(&active));
    EXPECT_EQ(active, std::vector<std::u16string>{u"CMNET"});
    plat::Device::Reset();
}
