/*
 * Does the model's lookups and state changes: money arithmetic in hundredths for prices and
 * charging, reading page counts, ids and flags out of a magazine's raw header blob, and counters
 * for users, session keys and magazine sessions. User tokens and session keys come from one shared
 * xorshift state, so which key is produced depends on the order of registrations and logins.
 * Nothing here takes a lock of its own.
 */
#include "ServiceModel.h"

#include "ByteReader.h"

#include <algorithm>

namespace servicedouble {

namespace {

constexpr size_t kTableOffset = 36; // page table within the header blob (file offset 56)
// A table entry is 9 bytes, with the page id at +4 and the flag byte at +8; e.g. index 0 has its
// id in bytes 40 to 43 and its flag in byte 44.
constexpr size_t kEntrySize = 9;

} // namespace

std::string DottedAddress(uint32_t a)
{
    return std::to_string(a & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a >> 16 & 0xFF)
        + "." + std::to_string(a >> 24);
}

TitleEntry SuggestedTitle(uint32_t titleId, std::initializer_list<uint32_t> magazineIds, uint32_t server)
{
    TitleEntry t;
    t.title = u"推荐";
    t.titleId = titleId;
    t.text2 = u"2026.05";
    t.text3 = u"编辑部";
    for (uint32_t id : magazineIds)
        t.issues.push_back({5, id, 120, {{server, 9}}});
    return t;
}

std::vector<TitleEntry> ServiceModel::ServedTo(const std::vector<TitleEntry>& titles) const
{
    // Works on a copy, so the titles passed in stay unchanged.
    std::vector<TitleEntry> served = titles;
    for (TitleEntry& t : served) {
        // A paid issue is flagged, so that the reader neither charges it again nor asks.
        if (paid.count(t.titleId))
            t.flag = 1;
        for (IssueEntry& issue : t.issues)
            if (issue.screenClass == IssueEntry::kReaderClass)
                issue.screenClass = readerScreenClass;
    }
    return served;
}

uint32_t ServiceModel::PriceOf(uint32_t magazineId) const
{
    auto it = prices.find(magazineId);
    if (it == prices.end())
        return 0;
    // e.g. a = Money(3, 50) and b = Money(3, 5) compare as 350 against 305 hundredths, so a is
    // returned.
    return Hundredths(it->second.a) >= Hundredths(it->second.b) ? it->second.a : it->second.b;
}

bool ServiceModel::HasPaid(uint32_t magazineId) const
{
    return PriceOf(magazineId) == 0 || paid.count(magazineId) != 0;
}

bool ServiceModel::CanPay(uint32_t magazineId) const
{
    return Hundredths(PriceOf(magazineId)) <= Hundredths(account.a) + Hundredths(account.b);
}

bool ServiceModel::Charge(uint32_t magazineId)
{
    if (HasPaid(magazineId))
        return true;
    if (!CanPay(magazineId))
        return false;
    const uint64_t price = Hundredths(PriceOf(magazineId));
    const uint64_t balance = Hundredths(account.a);
    // e.g. a price of 350 hundredths with a balance of 200 and a monthly balance of 500: 200 comes
    // from the balance, which drops to 0, and the monthly balance drops to 350, Money(3, 50).
    const uint64_t fromBalance = std::min(price, balance);
    account.a = MoneyOf(balance - fromBalance);
    account.b = MoneyOf(Hundredths(account.b) - (price - fromBalance));
    paid.insert(magazineId);
    return true;
}

uint16_t MagazineBlobs::PageCount() const
{
    // The first two bytes, little-endian; a header shorter than two bytes counts as no pages.
    return header.size() >= 2 ? uint16_t(header[0] | header[1] << 8) : 0;
}

uint32_t MagazineBlobs::PageIdAt(size_t index) const
{
    size_t at = kTableOffset + index * kEntrySize + 4;
    if (at + 4 > header.size())
        return 0;
    ByteReader in(header.data() + at, 4);
    return in.U32();
}

uint8_t MagazineBlobs::PageFlagAt(size_t index) const
{
    const size_t at = kTableOffset + index * kEntrySize + 8;
    return at < header.size() ? header[at] : 0;
}

bool MagazineBlobs::IsPreviewPage(uint32_t number) const
{
    constexpr uint8_t kPreviewFlag = 1;
    // Page 1 counts as a preview page even without its flag; number 0 never does.
    return number == 1 || (number >= 1 && PageFlagAt(number - 1) == kPreviewFlag);
}

std::optional<size_t> MagazineBlobs::IndexOfPageId(uint32_t pageId) const
{
    for (size_t i = 0; i < PageCount(); ++i)
        if (PageIdAt(i) == pageId)
            return i;
    return std::nullopt;
}

Key16 ServiceModel::NextKeyBytes()
{
    Key16 key{};
    for (auto& b : key) {
        // xorshift: reproducible keys, never all zero
        m_keyState ^= m_keyState << 13;
        m_keyState ^= m_keyState >> 17;
        m_keyState ^= m_keyState << 5;
        b = uint8_t(m_keyState >> 11);
    }
    return key;
}

UserAccount& ServiceModel::RegisterUser(const std::string& deviceId, const std::string& password)
{
    UserAccount user;
    // User ids count up from 20001 and are not reused.
    user.id = m_nextUserId++;
    user.password = password;
    user.deviceId = deviceId;
    // The name ends in the last digit of the id, e.g. 20001 gives 1.
    user.name = u"读者" + std::u16string(1, char16_t(u'0' + user.id % 10));
    user.token = NextKeyBytes();
    return users[user.id] = user;
}

const UserAccount* ServiceModel::FindUser(uint32_t id) const
{
    auto it = users.find(id);
    return it == users.end() ? nullptr : &it->second;
}

Key16 ServiceModel::StartSession(uint32_t userId)
{
    // A second login replaces the user's key, and the old key is no longer returned.
    return m_sessionKeys[userId] = NextKeyBytes();
}

std::optional<Key16> ServiceModel::SessionKey(uint32_t userId) const
{
    auto it = m_sessionKeys.find(userId);
    if (it == m_sessionKeys.end())
        return std::nullopt;
    return it->second;
}

uint32_t ServiceModel::OpenMagazine(uint32_t, uint32_t magazineId)
{
    // Session numbers count up from 7001; the user id is not kept.
    uint32_t session = m_nextMagazineSession++;
    m_openMagazines[session] = magazineId;
    return session;
}

bool ServiceModel::IsOpenMagazine(uint32_t session, uint32_t magazineId) const
{
    auto it = m_openMagazines.find(session);
    // True only for the magazine the session was opened on; a closed or unknown session gives
    // false.
    return it != m_openMagazines.end() && it->second == magazineId;
}

void ServiceModel::CloseMagazine(uint32_t session)
{
    // Closing an unknown session does nothing.
    m_openMagazines.erase(session);
}

} // namespace servicedouble
