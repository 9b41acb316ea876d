/*
 * Tests how the device id is taken from a scripted IMEI and how ChooseConnectionType sets the
 * connection type in the settings. The type comes from the active entry's name, or, when there is
 * none, from which network opens. The platform layer is scripted per case and records which
 * networks were opened, in order.
 */
#include "FoundationFixture.h"

#include "ConnectionChoice.h"
#include "DeviceId.h"

#include <cstring>

namespace {

class DeviceIdentity : public FoundationTest {};

// A 15-digit and a 4-digit IMEI are copied as they are, while a 3-digit one produces a different
// generated id. An empty IMEI answers 0 and leaves the buffer untouched.
TEST_F(DeviceIdentity, DeviceIdFollowsTheImei)
{
    const struct {
        const char16_t* imei;
        int result;
        const char* id;
    } cases[] = {
        {u"356938035643809", 1, "356938035643809"},
        {u"000", 1, "huookqgpmeexng7870"},
        {u"0000", 1, "0000"},
        {u"", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        plat::Device::ScriptImei(c.imei);
        char out[kDeviceIdBytes];
        std::memset(out, 0, sizeof(out));
        std::strcpy(out, "unchanged");
        EXPECT_EQ(ReadDeviceId(out), c.result);
        EXPECT_STREQ(out, c.id);
    }
}

TEST_F(DeviceIdentity, ImeiTooLongForItsBufferIsNotRead)
{
    // 40 units do not fit in kImeiUnits, so GetImei answers 0.
    plat::Device::ScriptImei(std::u16string(40, u'1'));
    char16_t imei[kImeiUnits];
    EXPECT_EQ(GetImei(imei), 0);
}

// The entry's name alone picks the type, and no network is opened. An unrecognised name such as
// GPRS still answers 1 but keeps the old type 9.
TEST_F(DeviceIdentity, ActiveEntryNameChoosesTheType)
{
    const struct {
        const char16_t* entry;
        int type;
    } cases[] = {
        {u"GPRS sb NET AP", Settings::kConnectionEntrySb},
        {u"xFIx", Settings::kConnectionEntryFi},
        {u"CMNET", Settings::kConnectionInternet},
        {u"\u4E92\u8054\u7F51", Settings::kConnectionInternet},
        {u"CMWAP", Settings::kConnectionWap},
        {u"\u68A6\u7F51", Settings::kConnectionWap},
        {u"GPRS", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Settings& settings = AppController::Instance().GetSettings();
        settings.connectionType = 9;
        plat::Device::ScriptConnection(c.entry);
        EXPECT_EQ(ChooseConnectionType(), 1);
        EXPECT_EQ(settings.connectionType, c.type ? c.type : 9);
        EXPECT_TRUE(plat::Device::OpenedNetworks().empty());
    }
}

// Preference 0 tries Internet first and 1 tries Wap first, except that preference 0 with stored
// type 1 goes straight to Wap. A first network that opens keeps the stored type. A fallback ends
// with the type of the second network tried (1 for Wap, 2 for Internet), and the call answers 0
// when both fail.
TEST_F(DeviceIdentity, WithoutAnActiveEntryTheNetworksAreOpenedInPreferredOrder)
{
    using plat::Network;
    const struct {
        uint8_t preference, type;
        bool internetOpens, wapOpens;
        int result;
        std::vector<Network> tried;
        uint8_t typeAfter;
    } cases[] = {
        {0, 2, true, true, 1, {Network::Internet}, 2},
        {0, 0, false, true, 1, {Network::Internet, Network::Wap}, 1},
        {0, 2, false, false, 0, {Network::Internet, Network::Wap}, 1},
        {1, 2, true, true, 1, {Network::Wap}, 2},
        {0, 1, false, true, 1, {Network::Wap}, 1},
        {1, 0, false, true, 1, {Network::Wap}, 0},
        {1, 1, false, false, 0, {Network::Wap, Network::Internet}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.preference) << "/" << int(c.type) << " " << c.internetOpens
                                        << c.wapOpens);
        ResetAll();
        plat::Device::ScriptNetworkResult(Network::Internet, c.internetOpens);
        plat::Device::ScriptNetworkResult(Network::Wap, c.wapOpens);
        Settings& settings = AppController::Instance().GetSettings();
        settings.connectionPreference = c.preference;
        settings.connectionType = c.type;
        EXPECT_EQ(ChooseConnectionType(), c.result);
        EXPECT_EQ(plat::Device::OpenedNetworks(), c.tried);
        EXPECT_EQ(settings.connectionType, c.typeAfter);
    }
}

}  // namespace
