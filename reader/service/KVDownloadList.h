// The download list ("LoadList.dat", list 4 of ClientLists): loading and saving it, and the
// helpers the screens and the worker use to change its records.
#pragma once

#include "LoadListRecord.h"

#include <cstdint>

class KVDownloadList {
public:
    // Collaborators that belong to the worker and the window.
    using Notifier = void (*)(uint32_t message, uint32_t wParam, uint32_t lParam);
    using RequestPoster = int (*)(uint16_t code, uint32_t a, uint32_t b, int priority);
    using CancelHook = void (*)();
    // 1 while the background download of that magazine runs.
    using RunningQuery = int (*)(uint32_t magazineId);
    static void SetHooks(Notifier notify, RequestPoster post, CancelHook cancel, RunningQuery running);

    static constexpr uint32_t kListChanged = 0x300E;
    static constexpr uint16_t kContinueDownloads = 0x4010;

    // The user's "LoadList.dat" into the list: a missing file empties it, a file of the wrong
    // size leaves it as it is. 1 when the list was refilled.
    static int Load();
    static int Save();

    // The record of the id (and its index), or NULL.
    static LoadListRecord* FindRecord(uint32_t magazineId, uint32_t* index = nullptr);

    static int SetViewMark(uint32_t magazineId, uint8_t value);
    static int SetDownloadComplete(uint32_t magazineId, uint8_t value);
    static int PauseDownload(uint32_t magazineId);
    // Swaps the record at index with the nearest earlier / later queued, incomplete record.
    static int MoveDownloadUp(uint32_t index);
    static int MoveDownloadDown(uint32_t index);
    // Lists the magazine from the catalog (mode 1 for reading, 2 queued for download).
    static int AddToDownloadList(uint32_t magazineId, int mode);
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
