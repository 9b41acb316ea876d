// The bookmark menu (board 3004): add, delete, then one entry per bookmark of the magazine,
// opened beside the viewer menu's bookmark entry. Built again whenever the bookmarks change.
#pragma once

#include "KVMagMenuBoard.h"

#include <cstdint>

class KVMagMarkMenu : public KVMagMenuBoard {
public:
    static constexpr uint32_t kBoardId = 3004;
    static constexpr uint32_t kFirstButtonId = 3300;
    static constexpr int kMaxBookmarks = 3;
    static constexpr int kNameUnits = 20;
    enum Entry { kEntryAdd = 0, kEntryDelete = 1, kFirstBookmark = 2 };
    // Entries start level with the viewer menu's bookmark entry.
    static constexpr int kFirstRow = 5;

    // The row the entries start at, by entry count (2 to 5): a build whose screen is too
    // short for five rows below the bookmark entry starts a longer menu higher up. Each
    // build's start installs its own.
    struct BuildTable {
        uint8_t firstRow[4];
    };
    static const BuildTable kFullScreen;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();
    static int FirstRowFor(int entries);
    int GetFirstRow() const { return m_firstRow; }

    explicit KVMagMarkMenu(uint32_t magazineId);

    uint32_t GetMagazineId() const { return m_magazineId; }
    int GetBookmarkCount() const { return m_count; }
    // The copied name of bookmark index (0..2); NULL when there is no such entry.
    const char16_t* GetBookmark(int index) const;

protected:
    int EntryAt(int32_t y) const override;

private:
    void AddTextEntry(const char16_t* text);

    uint32_t m_magazineId;
    int32_t m_rowHeight;
    int m_count = 0;
    int m_firstRow = kFirstRow;
    char16_t m_names[kMaxBookmarks][kNameUnits] = {};
};
