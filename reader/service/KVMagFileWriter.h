// Writes a magazine file as the service's replies arrive: the new file, the header and page
// table, the information block with the header texts, the cover and the page records.
// KVCommProtocol owns one and calls it from its reply readers.
#pragma once

#include "KVFileReader.h"

#include <cstdint>
#include <vector>

class KVMagFileWriter {
public:
    static constexpr uint32_t kNameUnits = 60;
    // Every magazine file's name ends so.
    static constexpr char16_t kNameSuffix[] = u".hmag";
    static constexpr uint32_t kNameSuffixUnits = 5;
    static constexpr uint32_t kCoverLimit = 102400;

    // Opens or creates the file (never truncated), closing any file open before.
    int OpenMagFile(const char16_t* path);
    int CloseMagFile();
    int IsOpen() const { return m_file.IsOpen(); }
    // The magic and 16 bytes 0xFF at offset 0.
    int WriteMagHeader();
    // The header and page table from the page count on, written at offset 20 with every
    // record offset set to "not yet downloaded". Counts the entries whose flag byte is 1.
    int WriteHeaderReply(const uint8_t* data, uint32_t length);
    // Appends the information block and points the header at its three texts.
    int AppendInfo(uint32_t magazineId, const uint8_t* data, uint32_t length);
    // Appends a page record and enters it for page number `page` (1 = the first entry).
    int AppendPageByNumber(uint16_t page, const uint8_t* record, uint32_t length);
    // Appends a page record and enters it at the entry whose page id the record names.
    int AppendPageById(const uint8_t* record, uint32_t length);
    // Appends the cover record file (and deletes it) while the first entry is still missing.
    int AppendCover(const char16_t* coverRecordPath);

    uint16_t GetPageCount() const { return m_pageCount; }
    // The record offset the table holds for entry index; kPageMissing when there is none.
    uint32_t GetPageOffset(uint32_t index);
    uint8_t GetFlaggedCount() const { return m_flagged; }

    // The cover picture from a magazine file's first record into jpegPath (kept when there).
    static int ExtractCover(uint32_t magazineId, const char16_t* magPath, const char16_t* jpegPath);
    // title + issue (+ "L") + ".hmag", with characters a file name cannot hold replaced, cut so
    // that the name fits kNameUnits. An empty title gives "untitle.hmag".
    static void MagFileName(const char16_t* title, const char16_t* issue, int otherLayout, char16_t* out);

private:
    void ReadTableState();
    int WriteAt(uint32_t offset, const void* data, uint32_t n);
    // Cuts the file back to the last good end (m_size) when a cut write left bytes past it.
    int TakeBackCutWrite();
    int Append(const uint8_t* data, uint32_t n, uint32_t* at);
    int EnterRecord(uint32_t index, uint32_t at);

    // Read through the magazine library when a file is taken up again.
    KVFileReader m_file;
    uint16_t m_pageCount = 0;
    uint8_t m_flagged = 0;
    // While a file is open its size (the end of what was written whole) and its table's
    // record offsets and page ids are kept here as written, so that a page costs two
    // positioned writes and no reads.
    uint32_t m_size = 0;
    // A cut write may have left bytes past m_size that are not taken back yet.
    bool m_cutPending = false;
    std::vector<uint32_t> m_offsets;
    std::vector<uint32_t> m_pageIds;
};
