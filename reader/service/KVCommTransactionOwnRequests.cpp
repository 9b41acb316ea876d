// The requests of the reduced reader: the magazine choice (0x400C), the list of kind 5
// (0x400F) and the service's suggestions, which become queued downloads.
#include "KVCommTransaction.h"

#include "CatalogRecord.h"
#include "EventCodes.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"

#include <vector>

namespace {

constexpr uint8_t kChoiceAccepted = 1;
constexpr uint8_t kLastChoiceStatus = 3;
constexpr uint32_t kBookListPhase = 5;

}  // namespace

int KVCommTransaction::SubmitMagazineChoice(uint32_t magazineId, uint32_t choice)
{
    if (!EnsureLogin())
        return 0;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    uint8_t status = 0;
    if (!protocol.Connect(KVCommProtocol::kListServer) ||
        !protocol.SendMagazineChoiceRequest(uint16_t(magazineId), uint8_t(choice >> 16), uint8_t(choice), &status)) {
        ReportError(request::kOnlineBoard);
        return 0;
    }
    if (status == kChoiceAccepted)
        ForceBookListFetch();  // the list of kind 5 has changed on the server
    // Statuses past the known ones are answers as well, with nothing to show.
    if (status <= kLastChoiceStatus)
        Notify(notify::kChoiceResult, status, 0);
    return 1;
}

int KVCommTransaction::FetchMagazineListKind5(uint32_t listArgument)
{
    if (!EnsureLogin())
        return 0;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    if (!protocol.Connect(KVCommProtocol::kListServer) || !protocol.SendBookListRequest(uint8_t(listArgument))) {
        ReportError(request::kBookList);
        return 0;
    }
    Notify(notify::kListReady, 0, kBookListPhase);
    return 1;
}

int KVCommTransaction::FetchSuggestions()
{
    // A failure goes unreported: nobody waits for the suggestions.
    if (!EnsureLogin())
        return 0;
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    std::vector<CatalogRecord> entries;
    if (!protocol.Connect(KVCommProtocol::kListServer) || !protocol.SendSuggestionRequest(&entries))
        return 0;
    for (const CatalogRecord& entry : entries)
        EnqueueFromListReply(entry);
    m_suggestionsFetched.store(1);
    return 1;
}

void KVCommTransaction::EnqueueFromListReply(const CatalogRecord& entry)
{
    KVDownloadList::EnqueueListed(entry);
}
