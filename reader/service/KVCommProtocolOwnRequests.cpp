// The magazine choice and the service's suggestions: requests the reduced reader sends,
// each of whose replies needs its own reader.
#include "KVCommProtocol.h"

#include "CatalogRecord.h"
#include "ReplyCursor.h"
#include "RequestBody.h"

#include <utility>

namespace {

constexpr uint16_t kChoiceRequest = 0x810B;
constexpr uint16_t kChoiceReply = 0x810C;
constexpr uint16_t kListRequest = 0x8101;
constexpr uint16_t kListReply = 0x8102;
constexpr uint8_t kSuggestionKind = 0;
constexpr uint8_t kSuggestionMode = 3;
constexpr uint32_t kMaxSuggestions = 100;

}  // namespace

int KVCommProtocol::SendMagazineChoiceRequest(uint16_t magazineId, uint8_t group, uint8_t value, uint8_t* status)
{
    if (!status)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(group);
    b.Word(magazineId);
    b.Byte(value);
    // The choice's reply shares its code with the account status, whose reader would take
    // the choice's statuses 1-3 for a redirect and errors.
    m_choiceStatus = 0;
    m_replyOverride = ReaderEntry{kChoiceReply, &KVCommProtocol::ReadMagazineChoiceReply};
    const int ok = Exchange(kChoiceRequest, b.Length(), false, true);
    m_replyOverride = ReaderEntry{};
    if (ok)
        *status = m_choiceStatus;
    return ok;
}

int KVCommProtocol::ReadMagazineChoiceReply(uint8_t* body, uint32_t size)
{
    // The status byte is the answer itself; whatever it says, the reply arrived.
    ReplyCursor c(body, size);
    const uint8_t status = c.Byte();
    if (!c.Ok())
        return 0;
    m_choiceStatus = status;
    return 1;
}

int KVCommProtocol::SendSuggestionRequest(std::vector<CatalogRecord>* entries)
{
    if (!entries)
        return 0;
    entries->clear();
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(kSuggestionKind);
    b.Byte(kSuggestionMode);
    m_suggestions = entries;
    m_replyOverride = ReaderEntry{kListReply, &KVCommProtocol::ReadSuggestionReply};
    const int ok = Exchange(kListRequest, b.Length(), false, true);
    m_replyOverride = ReaderEntry{};
    m_suggestions = nullptr;
    return ok;
}

int KVCommProtocol::ReadSuggestionReply(uint8_t* body, uint32_t size)
{
    ReplyCursor c(body, size);
    if (!m_suggestions || !BeginReply(c, body, size))
        return 0;
    c.Byte();  // mode
    c.Byte();  // kind
    const uint8_t count = c.Byte();
    if (!c.Ok() || count > kMaxSuggestions)
        return 0;
    // Read whole before anything is handed on: a reply cut short queues nothing.
    std::vector<CatalogRecord> read(count);
    for (CatalogRecord& entry : read)
        if (!CatalogRecord::Read(c, &entry))
            return 0;
    *m_suggestions = std::move(read);
    return 1;
}
