// The little world the double serves from: users and their sessions, the
// lists, pictures, prices, account data, the update package, and magazines as
// raw byte blobs (header and page table, information block, page records).
#pragma once

#include "ServerKind.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace servicedouble {

using Bytes = std::vector<uint8_t>;
using Key16 = std::array<uint8_t, 16>;

// IPv4 address as the wire carries it: the octets in order, read as a little-endian u32.
constexpr uint32_t Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}
std::string DottedAddress(uint32_t wireAddress);

struct UserAccount {
    uint32_t id = 0;
    std::string password;
    std::u16string name;
    Key16 token{};
    std::string deviceId;
};

struct ServerEntry {
    uint32_t address = 0; // wire order
    uint32_t word = 0;
};

struct IssueEntry {
    // Screen class 0 stands for the class of the reader asking (the one it logged in with).
    static constexpr uint8_t kReaderClass = 0;
    uint8_t screenClass = 5;
    uint32_t magazineId = 0;
    uint16_t value = 0;
    std::vector<ServerEntry> servers;
};

struct TitleEntry {
    uint16_t value = 0;
    std::u16string title;
    uint32_t titleId = 0;
    uint8_t flag = 0;
    std::u16string text2;
    std::u16string text3;
    std::vector<IssueEntry> issues;
};

// A title of the service's suggestion list: one issue (screen class 5, value 120) for each
// magazine id, each on the given content server with server word 9.
TitleEntry SuggestedTitle(uint32_t titleId, std::initializer_list<uint32_t> magazineIds, uint32_t server);

struct CategoryEntry {
    uint8_t value = 0;
    std::u16string name;
    std::vector<std::pair<uint16_t, std::u16string>> subItems;
};

struct DateStamp {
    uint16_t year = 2026;
    uint8_t month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct BookEntry {
    uint32_t id = 0;
    uint8_t value = 0;
    uint16_t value2 = 0;
    std::u16string title;
    DateStamp first, second;
};

struct PriceEntry {
    uint32_t magazineId = 0, a = 0, b = 0;
    uint8_t c = 0, d = 0, e = 0;
    uint32_t f = 0, g = 0, h = 0;
};

// A sum of money as the wire carries it: whole units above the low byte, hundredths (0-99)
// in it.
constexpr uint32_t Money(uint32_t whole, uint32_t hundredths)
{
    return whole << 8 | hundredths;
}
// The same sum counted in hundredths.
constexpr uint64_t Hundredths(uint32_t money)
{
    return uint64_t(money >> 8) * 100 + (money & 0xFF);
}
// A sum counted in hundredths as the wire carries it.
constexpr uint32_t MoneyOf(uint64_t hundredths)
{
    return Money(uint32_t(hundredths / 100), uint32_t(hundredths % 100));
}

struct AccountData {
    uint32_t a = 0, b = 0; // the balance and the monthly balance, as Money
    DateStamp date;
    uint32_t c = 0;
};

struct UpdatePackage {
    uint16_t newestVersion = 0;
    Bytes bytes; // empty: no update on offer
};

// A magazine as the content server holds it. 'header' is the magazine file
// from its page count on (file offset 20) through the page table; 'info' is
// the three header texts; 'pages' are the page records, page 1 (the cover) first,
// an empty one a page the service does not hold (a page request leaves it out).
struct MagazineBlobs {
    Bytes header;
    Bytes info;
    std::vector<Bytes> pages;
    bool answerWithPageBase = false; // answer header requests with 0x8222 instead of 0x8220

    uint16_t PageCount() const;
    uint32_t PageIdAt(size_t index) const;     // from the page table; 0 when outside it
    uint8_t PageFlagAt(size_t index) const;    // the page table's flag byte; 0 when outside it
    // Whether the service hands page 'number' (1-based) out before the issue is paid: the
    // cover, and the pages flagged 1 in the page table (the catalog), which a reader fetches
    // to preview an issue.
    bool IsPreviewPage(uint32_t number) const;
    std::optional<size_t> IndexOfPageId(uint32_t pageId) const;
};

class ServiceModel {
public:
    // The servers' addresses as the client learns them: the login server from
    // its own settings ("CONIP: "), the others from the login reply and the catalog.
    uint32_t loginServerAddress = Ipv4(127, 0, 8, 2);
    uint32_t listServerAddress = Ipv4(127, 0, 8, 3);
    uint32_t contentServerAddress = Ipv4(127, 0, 8, 1);

    std::map<uint32_t, UserAccount> users;
    std::map<uint8_t, std::vector<TitleEntry>> listsByKind;
    std::map<uint16_t, std::vector<TitleEntry>> listsById;
    std::vector<CategoryEntry> categories;
    std::vector<BookEntry> books;
    std::map<uint32_t, Bytes> pictures; // by title id
    std::map<uint32_t, PriceEntry> prices;
    AccountData account;
    UpdatePackage update;
    std::map<uint32_t, MagazineBlobs> magazines;
    std::map<uint32_t, uint8_t> flagStatus; // status byte answering a flag request, by magazine id
    std::map<uint32_t, uint8_t> choiceStatus; // status byte answering a magazine choice, by magazine id
    uint8_t defaultChoiceStatus = 0;          // ... for any other magazine
    std::vector<TitleEntry> suggestions;      // answered to the list request in mode 3
    uint8_t readerScreenClass = 5;            // the class the reader logged in with

    // The issues the account has paid, by magazine id: their pages are served, their list
    // entries carry flag 1 and a further charge of them takes nothing.
    std::set<uint32_t> paid;

    // The magazine's price: the larger of its price record's two price words, as Money. A
    // magazine without a price record costs nothing.
    uint32_t PriceOf(uint32_t magazineId) const;
    // Whether the account may read every page of the magazine: it costs nothing or is paid.
    bool HasPaid(uint32_t magazineId) const;
    // Whether the account pays the magazine's price: against the balance and the monthly
    // balance together.
    bool CanPay(uint32_t magazineId) const;
    // Charges the account the magazine's price and marks it paid; false (nothing taken) when
    // the price does not fit. The balance pays first, the monthly balance only what the
    // balance lacks. A paid or free magazine is accepted without taking anything.
    bool Charge(uint32_t magazineId);

    // The titles as this reader gets them: issues of the reader's class in its class.
    std::vector<TitleEntry> ServedTo(const std::vector<TitleEntry>& titles) const;

    UserAccount& RegisterUser(const std::string& deviceId, const std::string& password);
    const UserAccount* FindUser(uint32_t id) const;

    // A fresh session key for the user; requests after login are deciphered with it.
    Key16 StartSession(uint32_t userId);
    std::optional<Key16> SessionKey(uint32_t userId) const;

    // Magazine sessions of the content server.
    uint32_t OpenMagazine(uint32_t userId, uint32_t magazineId);
    bool IsOpenMagazine(uint32_t session, uint32_t magazineId) const;
    void CloseMagazine(uint32_t session);

private:
    Key16 NextKeyBytes();

    uint32_t m_nextUserId = 20001;
    uint32_t m_nextMagazineSession = 7001;
    uint32_t m_keyState = 0x2545F491u;
    std::map<uint32_t, Key16> m_sessionKeys;
    std::map<uint32_t, uint32_t> m_openMagazines; // session -> magazine id
};

} // namespace servicedouble
