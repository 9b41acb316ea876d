/*
 * Takes the connection type from the active connection's name when the device reports one.
 * Otherwise it opens the Internet or WAP network, tries the other one when the first fails, and
 * stores the outcome in the settings' connectionType. The optional starter function is only stored
 * and handed back here.
 */
#include "ConnectionChoice.h"

#include "AppController.h"
#include "KVFile.h"
#include "platform/PlatformDevice.h"

#include <string_view>

namespace {

struct EntryRule {
    const char16_t* text;
    int type;
};

// Searched in this order; the first text found in the entry name decides.
const EntryRule kEntryRules[] = {
    {u"SB", Settings::kConnectionEntrySb},
    {u"sb", Settings::kConnectionEntrySb},
    {u"FI", Settings::kConnectionEntryFi},
    {u"fi", Settings::kConnectionEntryFi},
    {u"\u4E92\u8054", Settings::kConnectionInternet},  // an Internet entry
    {u"N", Settings::kConnectionInternet},
    {u"n", Settings::kConnectionInternet},
    {u"\u68A6\u7F51", Settings::kConnectionWap},  // a WAP network entry
    {u"AP", Settings::kConnectionWap},
    {u"ap", Settings::kConnectionWap},
};

ConnectionStarter g_starter = nullptr;

}  // namespace

void SetConnectionStarter(ConnectionStarter starter)
{
    g_starter = starter;
}

ConnectionStarter GetConnectionStarter()
{
    return g_starter;
}

int ConnectionTypeForEntry(const char16_t* name)
{
    std::u16string_view entry(name ? name : u"");
    // Matching is a case-sensitive substring search in table order, so a name containing both "N"
    // and "AP" counts as Internet.
    for (const EntryRule& rule : kEntryRules)
        if (entry.find(rule.text) != std::u16string_view::npos)
            return rule.type;
    return 0;
}

int EstablishInternetConnection()
{
    return plat::Device::OpenNetwork(plat::Network::Internet) ? 1 : 0;
}

int EstablishWapConnection()
{
    return plat::Device::OpenNetwork(plat::Network::Wap) ? 1 : 0;
}

int ChooseConnectionType()
{
    Settings& settings = AppController::Instance().GetSettings();
    char16_t entry[kMaxPath];
    if (plat::Device::GetActiveConnectionName(entry, kMaxPath)) {
        if (int type = ConnectionTypeForEntry(entry))
            settings.connectionType = static_cast<uint8_t>(type);
        // An active connection answers 1 even when its name matches no rule; the stored type is
        // then left as it was.
        return 1;
    }
    if (settings.connectionPreference != 1 && settings.connectionType != Settings::kConnectionWap) {
        if (EstablishInternetConnection())
            return 1;
        // The type is switched to WAP before the WAP attempt, so it stays WAP even when that
        // attempt fails too.
        settings.connectionType = Settings::kConnectionWap;
        return EstablishWapConnection();
    }
    if (EstablishWapConnection())
        return 1;
    settings.connectionType = Settings::kConnectionInternet;
    return EstablishInternetConnection();
}
