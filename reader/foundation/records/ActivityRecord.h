// Usage statistics of magazine reading: every shown content page is one visit, noted with
// its magazine and page, when it began, how long it was shown and how often the reader used
// certain functions on it. Finished visits are appended to "actrec.dat" in the user's
// "system" folder, where the worker picks them up for the upload.
//
// The call points sit in the shared viewer code of every build; recording is off until a
// build's start switches it on, and while off every operation does nothing and answers 1.
#pragma once

#include "DateStamp.h"

#include <cstdint>
#include <vector>

class ActivityRecord {
public:
    static constexpr uint32_t kEntries = 8;
    static constexpr uint32_t kEntrySize = 30;        // every entry but the visit
    static constexpr uint32_t kVisitEntrySize = 32;   // the visit carries its duration
    static constexpr uint32_t kCommonBytes = 17;      // magazine, page and goods values
    static constexpr uint32_t kUploadThreshold = 1024;
    // Event indexes (0 and 5 are not used).
    enum Event : uint32_t {
        kVisit = 1,
        kAreaOpened = 2,
        kOriginalSize = 3,
        kViewModeText = 4,
        kBookmarkAdded = 6,
        kViewModePicture = 7,
    };

    static ActivityRecord& Instance();
    // The build's start switches recording on; off by default.
    static void SetRecording(int on);
    static int IsRecording();
    // Tests: recording off and the visit in progress dropped.
    static void ResetForTests();

    // Ends the previous visit and starts one for this page.
    int Begin(uint32_t magazineId, uint32_t pageId, uint8_t pageType, uint32_t goodsA, uint32_t goodsB);
    // 0 while no visit is in progress.
    int CountEvent(uint32_t index);
    // Seconds from the visit's start to now; 0 when the clock now stands before the start.
    uint32_t SessionSeconds() const;
    // Ends the visit; 1 when its entries were written.
    int Flush();

    // Seconds between two local times by the real calendar; 0 when to lies before from.
    static uint32_t SecondsBetween(const DateStamp& from, const DateStamp& to);

    // The files the upload works on. All of them are handled under one lock that the
    // visit's append takes too, so a visit never lands in a file that is being moved.
    // "actrec.dat" and the copy taken aside for an upload ("actrec.up"); 0 without a user.
    static int RecordPath(char16_t* out);
    static int AsidePath(char16_t* out);
    // Bytes waiting for the upload: the record and a copy left aside by an upload that
    // did not finish.
    static uint32_t PendingBytes();
    // Moves the record aside (behind a copy already there) and reads the aside copy whole;
    // 0 when there is nothing or it cannot be read (the files are then as before).
    static int TakeAside(std::vector<uint8_t>* data);
    // The upload succeeded (or found the copy invalid): the aside copy goes.
    static int DropAside();
    // The upload failed: the aside copy goes back in front of what was appended meanwhile.
    static int PutBack();

private:
    ActivityRecord() = default;
    void Drop();

    uint8_t m_entries[kEntries][kVisitEntrySize] = {};
    uint32_t m_active = 0;
};
