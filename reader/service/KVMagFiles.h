// A magazine's file on the device, found by the magazine's id: its name (from the lists that
// know the magazine, with the id added where another magazine holds that name), where it is
// (the storage card first, then the program folder), where a download writes it, and opening
// it. The service, the download list and every board go through here, and the application
// controller reads page tables through the hook installed at start, so that all of them
// reach one file.
#pragma once

#include "KVPageTable.h"

#include <cstdint>

class KVFile;
class PageStateRecord;

class KVMagFiles {
public:
    // The lists a name is taken from (the download record before the catalog's).
    enum Lists { kCatalog = 0, kDownloads = 1, kBothLists = 2 };

    // The file's name, at most KVMagFileWriter::kNameUnits with the terminator: title, issue and
    // layout mark of the magazine's record; where that name is another magazine's, the id goes
    // before the extension ("...~5002.hmag"). 1 when a record named it; 0 with "untitle.hmag"
    // (or its form with the id). What the lists say is kept per magazine until the download
    // list or the catalog changes; the files are looked at on every call.
    static int Name(uint32_t magazineId, char16_t* out, int lists = kBothLists);
    // The file's path in the "mag" folder of that base; out: kMaxPath units.
    static int PathIn(int base, uint32_t magazineId, char16_t* out);
    // The path of the file of that name in the "mag" folder of that base (a name taken before
    // its record went); 0 for an empty name or where that base has no folder.
    static int NamedPath(int base, const char16_t* name, char16_t* out);
    // Where a download writes the file: the file found, else a new one in the storage the
    // settings choose.
    static int WritePath(uint32_t magazineId, char16_t* out);
    // The file on the device, the card's before the program folder's; onCard may be NULL.
    static int Find(uint32_t magazineId, char16_t* out, int* onCard = nullptr);
    // The same, for a magazine a list knows (the boards open nothing else).
    static int FindListed(uint32_t magazineId, char16_t* out);
    // The file found, opened for reading.
    static int Open(uint32_t magazineId, KVFile* file, char16_t* path, int* onCard);
    // The page ids of the table of a listed magazine's file, every other field as a fresh
    // record has it; 1 when the file opened.
    static int ReadPageIds(uint32_t magazineId, PageStateRecord* out);
    // One page record per entry of a file's table, its page id as key.
    static void RecordsFromTable(uint32_t magazineId, const KVPageTable::Stored& table, uint8_t wanted,
                                 PageStateRecord* out);
    // At the start of the service client: the application controller reads page tables here.
    static void Install();
};
