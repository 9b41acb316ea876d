// The download list ("LoadList.dat", list 4 of ClientLists): loading and saving it, and the
// helpers the screens and the worker use to change its records. The UI thread and the worker
// both change records in place, so every helper holds Lock() while it reads or changes the
// list; the hooks are called after it is given back.
#pragma once

#include "LoadListRecord.h"

#include <cstdint>
#include <mutex>
#include <vector>

struct CatalogRecord;

class KVDownloadList {
public:
    // Collaborators that belong to the worker and the window.
    using Notifier = void (*)(uint32_t message, uint32_t wParam, uint32_t lParam);
    using RequestPoster = int (*)(uint16_t code, uint32_t a, uint32_t b, int priority);
    using CancelHook = void (*)();
    // 1 while the background download of that magazine runs.
    using RunningQuery = int (*)(uint32_t magazineId);
    static void SetHooks(Notifier notify, RequestPoster post, CancelHook cancel, RunningQuery running);


    // The user's "LoadList.dat" into the list: a missing file empties it, a file of the wrong
    // size leaves it as it is. 1 when the list was refilled.
    static int Load();
    static int Save();

    // Held by every helper below; a caller that keeps a record pointer holds it too.
    static std::recursive_mutex& Lock();

    // The record of the id (and its index), or NULL.
    static LoadListRecord* FindRecord(uint32_t magazineId, uint32_t* index = nullptr);
    // A copy of the record of the id; 0 when there is none.
    static int CopyRecord(uint32_t magazineId, LoadListRecord* out);
    // The first record that is queued (state 2) and not complete (its index, and a copy);
    // 0 when there is none. With an id, only that magazine's record counts; the ids in skip
    // do not count.
    static int FindQueued(uint32_t* index, LoadListRecord* out, uint32_t magazineId = 0,
                          const std::vector<uint32_t>* skip = nullptr);
    // Swaps two records / moves one to the front; saves.
    static int SwapRecords(uint32_t first, uint32_t second);
    static int MoveToFront(uint32_t index);
    // After a page arrived: the pages the file holds (kept as the last page fetched, which
    // they are for a download from the first page on), the page count and the view mark
    // (0 keeps it, and "opened for reading" is never lowered); saved with the list later.
    static int NoteProgress(uint32_t magazineId, uint16_t pagesHeld, uint16_t pageCount, uint8_t viewMark);

    static int SetViewMark(uint32_t magazineId, uint8_t value);
    static int SetDownloadComplete(uint32_t magazineId, uint8_t value);
    // A download's last page arrived: complete, saved with the list once the download ends.
    static int NoteComplete(uint32_t magazineId);
    static int PauseDownload(uint32_t magazineId);
    // Why the magazine's background download stopped (0: it runs), saved at once; 1 when the
    // mark changed.
    static int SetStopReason(uint32_t magazineId, uint8_t reason);
    // Swaps the record at index with the nearest earlier / later queued, incomplete record.
    static int MoveDownloadUp(uint32_t index);
    static int MoveDownloadDown(uint32_t index);
    // Lists the magazine from the catalog (mode 1 for reading, 2 queued for download).
    static int AddToDownloadList(uint32_t magazineId, int mode);
    // Queues the issues a suggested title lists (at most the two kept ones): an issue not yet
    // listed is appended queued, a stopped one that is not complete is queued again; then the
    // list is saved. Answers the save's result.
    static int EnqueueListed(const CatalogRecord& title);
    // Removes the magazine from the list and deletes its files, or, while its background
    // download runs, marks it to be deleted when that download ends.
    static int DeleteMagazine(uint32_t magazineId);
    // The magazine marked for deletion, or 0.
    static uint32_t GetDeleteMark();
    // Deletes the files of the marked magazine and clears the mark (end of a download).
    static int DeleteMarkedMagazine();
    // Tests: no mark, no hooks.
    static void ResetForTests();

private:
    static int MoveQueued(uint32_t index, int step);
    static void DeleteFiles(uint32_t magazineId, const char16_t* fileName);
};
