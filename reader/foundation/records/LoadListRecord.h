// One downloaded magazine of "LoadList.dat" (336 bytes in the file, read field by field).
#pragma once

#include <cstdint>

struct LoadListRecord {
    static constexpr uint32_t kSize = 336;
    static constexpr uint32_t kTextUnits = 30;
    static constexpr uint32_t kBookmarkUnits = 20;

    uint32_t magazineId = 0;
    uint32_t titleId = 0;
    uint32_t serverAddress = 0;  // IPv4, network order
    uint32_t serverWord = 0;
    char16_t title[kTextUnits] = {};
    char16_t issue[kTextUnits] = {};
    char16_t third[kTextUnits] = {};
    uint16_t lastPage = 0;
    uint16_t pageCount = 0;
    uint16_t issueValue = 0;
    uint8_t otherLayout = 0;
    uint8_t downloadState = 0;  // 1 stopped, 2 queued
    uint8_t viewMark = 0;       // 0 none, 1 opened for reading, 2 fetched in the background
    uint8_t complete = 0;
    uint8_t bookmarkCount = 0;
    // Why the background download stopped until the user starts it again (a
    // WorkerRequests::StallReason; 0 runs). Kept in the byte after the bookmark count, which
    // lists of earlier versions hold as 0, so their records read as running.
    uint8_t stopReason = 0;
    char16_t bookmarkNames[3][kBookmarkUnits] = {};
    uint16_t bookmarkPages[3] = {};

    void Read(const uint8_t bytes[kSize]);
    void Write(uint8_t bytes[kSize]) const;
};
