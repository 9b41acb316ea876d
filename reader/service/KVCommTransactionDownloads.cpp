// The three magazine downloads (opened online, for reading, in the background) with
// their resume from what the file already holds, and the download-list controls.
#include "KVCommTransaction.h"

#include "EventCodes.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVReplyFiles.h"
#include "KVServiceFiles.h"
#include "LastError.h"
#include "PageStateRecord.h"

#include <algorithm>

namespace {

constexpr uint32_t kRefusedStatus = 131;

KVCommProtocol& Protocol()
{
    return KVCommProtocol::Instance();
}

// The magazine file being written; the protocol's reply readers write into the same one.
KVReplyFiles& MagFiles()
{
    return KVReplyFiles::Instance();
}

KVServiceFiles& ServiceFiles()
{
    return KVServiceFiles::Instance();
}

// The pages the magazine file holds: what its progress counts, whichever pages they are.
uint16_t PagesHeld(const PageStateRecord& records)
{
    return uint16_t(std::count_if(records.entries.begin(), records.entries.end(),
                                  [](const PageStateEntry& e) { return e.received != 0; }));
}

}  // namespace

int KVCommTransaction::OpenOnServer(uint32_t magazineId, uint32_t value, uint32_t requestCode)
{
    if (m_openMagazine == magazineId)
        return 1;
    if (!Protocol().SendOpenMagazineRequest(magazineId, value, 1)) {
        MagFiles().CloseMagFile();
        ReportError(requestCode);
        return 0;
    }
    m_openMagazine = magazineId;
    return 1;
}

void KVCommTransaction::CloseOnServer()
{
    Protocol().SendCloseMagazine();
    m_openMagazine = 0;
}

int KVCommTransaction::StartNewFile(uint32_t magazineId, PageStateRecord* records)
{
    // The file is written in the order a reader of it expects: magic, header and table,
    // then the information block; a file cut before the block is found unusable later.
    // The page records are not saved here: until the download saves them at its end they
    // are read from the file's own table, which says the same. Those read here are the
    // download's to go on with.
    return MagFiles().WriteMagHeader() && Protocol().SendMagHeaderRequest(magazineId) &&
           Protocol().SendMagInfoRequest(magazineId) && KVServiceFiles::LoadPageRecords(magazineId, records);
}

int KVCommTransaction::AllPagesPresent(uint32_t magazineId, const PageStateRecord& records)
{
    for (const PageStateEntry& e : records.entries)
        if (e.wanted && !e.received)
            return 0;
    // Saved with the download's progress when the worker ends the request, not before the
    // completion is announced: a reader stopped in between finds the whole file at the next
    // request and marks it complete then.
    KVDownloadList::NoteComplete(magazineId);
    return 1;
}

int KVCommTransaction::FetchPage(uint32_t magazineId, uint16_t page)
{
    // AppendCover answers 0 when no cover record waits in "cover".
    if (page == 1 && MagFiles().AppendCover(magazineId))
        return 1;
    return Protocol().SendPagesRequest(magazineId, 1, &page);
}

int KVCommTransaction::DownloadMagazine(uint32_t magazineId)
{
    if (!EnsureLogin())
        return 0;
    KVReplyFiles& files = MagFiles();
    const int scan = ServiceFiles().ScanMagFile(magazineId, 1);
    if (scan == KVClientFiles::kScanFlaggedPresent || scan == KVClientFiles::kScanComplete) {
        Notify(notify::kOpenedOnline, magazineId, 0);
        return 1;
    }
    if (!Protocol().FindContentServer(magazineId) || !Protocol().Connect(KVCommProtocol::kContentServer) ||
        !files.OpenMagFile(magazineId)) {
        ReportError(request::kOpenOnline);
        return 0;
    }
    if (!OpenOnServer(magazineId, 0, request::kOpenOnline))
        return 0;
    PageStateRecord records;
    if (scan == KVClientFiles::kScanNoFile ? !StartNewFile(magazineId, &records)
                                           : !KVServiceFiles::LoadPageRecords(magazineId, &records)) {
        files.CloseMagFile();
        ReportError(request::kOpenOnline);
        return 0;
    }
    if (!records.entries[0].received) {
        if (!files.AppendCover(magazineId)) {
            const uint16_t cover = 1;
            if (!Protocol().SendCoverRequest(magazineId, 1, &cover)) {
                files.CloseMagFile();
                ReportError(request::kOpenOnline);
                return 0;
            }
            Notify(notify::kCoverReady, magazineId, 0);
            files.AppendCover(magazineId);
        }
        // Only what the file holds counts as received.
        records.entries[0].received = uint8_t(files.HasPageInFile(1));
    }
    const uint32_t base = Protocol().GetPageBase();
    const uint32_t first = std::min<uint32_t>(base + 1, 10);
    const uint32_t last = std::min<uint32_t>(base + Protocol().GetFlaggedPageCount(), 20);
    for (uint32_t p = first; p <= last && p <= records.GetCount(); ++p) {
        if (records.entries[p - 1].received)
            continue;
        const uint16_t page = uint16_t(p);
        if (!Protocol().SendPagesRequest(magazineId, 1, &page)) {
            KVServiceFiles::SavePageRecords(magazineId, &records);
            files.CloseMagFile();
            ReportError(request::kOpenOnline);
            return 0;
        }
        records.entries[p - 1].received = uint8_t(files.HasPageInFile(page));
    }
    KVServiceFiles::SavePageRecords(magazineId, &records);
    files.CloseMagFile();
    Notify(notify::kOpenedOnline, magazineId, 0);
    return 1;
}

int KVCommTransaction::DownloadForReading(uint32_t magazineId, uint32_t titleId)
{
    return DownloadPages(magazineId, titleId, true);
}

int KVCommTransaction::ContinueDownload(uint32_t magazineId, uint32_t titleId)
{
    m_pagesGained = 0;
    m_contentReached = false;
    Protocol().ForgetRefusal();
    const int result = DownloadPages(magazineId, titleId, false);
    if (const uint8_t reason = StopReasonOfPass(magazineId, result))
        Stall(magazineId, reason);
    // The magazine was deleted while it downloaded: its files go now that they are closed.
    if (magazineId && KVDownloadList::GetDeleteMark() == magazineId) {
        MagFiles().CloseMagFile();
        KVDownloadList::DeleteMarkedMagazine();
    }
    return result;
}

uint8_t KVCommTransaction::StopReasonOfPass(uint32_t magazineId, int result) const
{
    // Only a magazine still queued and incomplete waits for the user (id 0 would match any).
    LoadListRecord listed;
    uint32_t index = 0;
    if (!magazineId || !KVDownloadList::FindQueued(&index, &listed, magazineId))
        return WorkerRequests::kNotStalled;
    // The storage refused what came: it will do so again until the user makes room.
    if (!result) {
        const uint32_t storage = StorageErrorOfLastFileChange();
        if (storage == kErrorStorageFull)
            return WorkerRequests::kStalledStorageFull;
        if (storage == kErrorStorageLocked)
            return WorkerRequests::kStalledStorageLocked;
    }
    // A pass that ended without a new page: the service lacks the pages still missing, or
    // answered with a refusal, and will do the same again. A failure of the link (or a pass
    // cut short to let another request run) is no reason.
    if (m_pagesGained)
        return WorkerRequests::kNotStalled;
    if (result)
        return WorkerRequests::kStalledIncomplete;
    if (m_contentReached && Protocol().WasRefused())
        return listed.lastPage ? WorkerRequests::kStalledIncomplete : WorkerRequests::kStalledUndeliverable;
    return WorkerRequests::kNotStalled;
}

void KVCommTransaction::Stall(uint32_t magazineId, uint8_t reason)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        if (std::find(m_stalled.begin(), m_stalled.end(), magazineId) == m_stalled.end())
            m_stalled.push_back(magazineId);
    }
    // The user is told once why it does not go on; a new run that finds the same again
    // leaves it to the row, which says it already.
    if (!KVDownloadList::SetStopReason(magazineId, reason))
        return;
    Notify(notify::kError, notify::ErrorParam(WorkerRequests::StallError(reason), request::kBackgroundDownload),
           request::kBackgroundDownload);
}

void KVCommTransaction::ClearStall(uint32_t magazineId)
{
    {
        std::lock_guard<std::mutex> guard(m_state);
        std::erase(m_stalled, magazineId);
    }
    KVDownloadList::SetStopReason(magazineId, WorkerRequests::kNotStalled);
}

int KVCommTransaction::EndDownload(uint32_t magazineId, PageStateRecord& records, bool reading, int result)
{
    if (reading)
        m_readingPage.store(0);
    m_progress.Flush(&PostNotification);
    MagFiles().CloseMagFile();
    if (records.GetCount())
        KVServiceFiles::SavePageRecords(magazineId, &records);
    return result;
}

int KVCommTransaction::DownloadPages(uint32_t magazineId, uint32_t titleId, bool reading)
{
    const uint32_t code = reading ? request::kReadingDownload : request::kBackgroundDownload;
    const uint32_t startedNote = reading ? notify::kReadingStarted : notify::kBackgroundStarted;
    const uint32_t pageNote = reading ? notify::kReadingPage : notify::kBackgroundPage;
    const uint32_t completeNote = reading ? notify::kReadingComplete : notify::kBackgroundComplete;
    KVReplyFiles& files = MagFiles();
    if (!EnsureLogin())
        return 0;
    // Reading starts the home screen over, on the window's thread, which alone owns the
    // view state. Not the background download: it runs under a live home screen.
    if (reading)
        Notify(notify::kReadingBegun, magazineId, 0);
    const int scan = ServiceFiles().ScanMagFile(magazineId, 1);
    if (scan == KVClientFiles::kScanComplete) {
        Notify(completeNote, magazineId, reading ? 0 : code);
        return 1;
    }
    if (!Protocol().FindContentServer(magazineId))
        return 0;
    // Listed before the file is named, so that the name always comes from the record.
    AddToDownloadList(magazineId, 1);
    if (!Protocol().Connect(KVCommProtocol::kContentServer) || !files.OpenMagFile(magazineId)) {
        ReportError(code);
        return 0;
    }
    m_contentReached = true;
    if (!OpenOnServer(magazineId, titleId, code))
        return 0;
    PageStateRecord records;
    if (scan == KVClientFiles::kScanNoFile) {
        if (!StartNewFile(magazineId, &records)) {
            files.CloseMagFile();
            ReportError(code);
            return 0;
        }
    } else {
        KVServiceFiles::LoadPageRecords(magazineId, &records);
    }
    uint32_t count = records.GetCount() ? records.GetCount() : Protocol().GetPageCount();
    count = std::min<uint32_t>(count, KVServiceFiles::kMaxPages);
    if (count == 0 || records.GetCount() < count)
        return EndDownload(magazineId, records, reading, 1);

    // What the file holds already is what the download has got so far; counted once here and
    // then kept as the pages arrive, not recounted on every page.
    uint16_t held = PagesHeld(records);
    KVDownloadList::NoteProgress(magazineId, held, uint16_t(count), 0);
    Notify(startedNote, magazineId, count);
    m_progress.Restart();  // the first page of a download is announced at once
    uint16_t seenReadingPage = m_readingPage.load();
    bool goesOn = false;
    for (uint32_t p = 1; p <= count; ++p) {
        PageStateEntry& entry = records.entries[p - 1];
        if (!entry.wanted || entry.received) {
            if (p < count)
                continue;
            if (AllPagesPresent(magazineId, records)) {
                CloseOnServer();
                Notify(completeNote, magazineId, 0);
            }
            break;
        }
        if (!FetchPage(magazineId, uint16_t(p))) {
            // A page the storage had no room for is told to the user; the download stops.
            if (StorageErrorOfLastFileChange())
                ReportError(code);
            else if (GetLastErrorCode() == kRefusedStatus) {
                CloseOnServer();
                if (reading)
                    Notify(notify::kMagazineRefused, Protocol().GetRefusedMagazine(), titleId);
                else
                    PauseDownload(magazineId);
            }
            return EndDownload(magazineId, records, reading, 0);
        }
        if (!m_coverExtracted) {
            m_coverExtracted = true;
            KVReplyFiles::ExtractCover(magazineId);
        }
        // A reply may answer without the page (status 32): it then stays missing.
        entry.received = uint8_t(files.HasPageInFile(uint16_t(p)));
        m_pagesGained += entry.received;
        // A stopped magazine that brings a page again (a new run, or read now) goes on.
        if (entry.received && !goesOn) {
            goesOn = true;
            ClearStall(magazineId);
        }
        held = uint16_t(held + entry.received);
        KVDownloadList::NoteProgress(magazineId, held, uint16_t(count), reading ? 1 : 2);
        const uint16_t readingPage = reading ? m_readingPage.load() : 0;
        // The page the viewer waits for is announced at once; the others are thinned out.
        if (reading && p == readingPage)
            Notify(pageNote, magazineId, p);
        else
            NotifyProgress(pageNote, magazineId, p);
        const uint32_t fetched = p;
        if (reading) {
            // Announced only when it is really there: the viewer goes to it on this note.
            if (p == readingPage && p >= 3 && entry.received)
                Notify(notify::kWaitedPageArrived, magazineId, p);
            if (readingPage != seenReadingPage) {
                seenReadingPage = readingPage;
                // The viewer moved: the page it shows comes next.
                if (readingPage >= 1 && readingPage <= count)
                    p = readingPage - 1u;
            }
        }
        if (fetched == count && AllPagesPresent(magazineId, records)) {
            CloseOnServer();
            Notify(completeNote, magazineId, 0);
            break;
        }
        if (m_cancel.exchange(0))
            return EndDownload(magazineId, records, reading, 0);
    }
    return EndDownload(magazineId, records, reading, 1);
}

// ---- the download list -----------------------------------------------------------------

void KVCommTransaction::AddToDownloadList(uint32_t magazineId, int mode)
{
    // Queued again by the user: a magazine that stopped gets its turn again.
    if (mode == 2)
        ClearStall(magazineId);
    // The list posts 0x300E and the wake-up 0x4010 through the worker's hooks.
    KVDownloadList::AddToDownloadList(magazineId, mode);
}

void KVCommTransaction::PauseDownload(uint32_t magazineId)
{
    KVDownloadList::PauseDownload(magazineId);
}

void KVCommTransaction::DeleteMagazine(uint32_t magazineId)
{
    KVDownloadList::DeleteMagazine(magazineId);
}
