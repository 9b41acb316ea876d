/*
 * Converts between lists of heap records and flat files of fixed-size records, dispatching on the
 * kind to pick the record type.
 */
#include "ClientRecordFile.h"

#include "KVFile.h"
#include "LoadListRecord.h"
#include "PriceRecord.h"
#include "RecordFile.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Allocates with malloc and constructs in place, then decodes the record's bytes into it; a failed
// allocation yields null.
void* NewRecord(int kind, const uint8_t* bytes)
{
    if (kind == ClientRecordFile::kLoadList) {
        void* p = std::malloc(sizeof(LoadListRecord));
        if (p)
            (new (p) LoadListRecord())->Read(bytes);
        return p;
    }
    void* p = std::malloc(sizeof(PriceRecord));
    if (p)
        (new (p) PriceRecord())->Read(bytes);
    return p;
}

void WriteRecord(int kind, const void* item, uint8_t* bytes)
{
    if (kind == ClientRecordFile::kLoadList)
        static_cast<const LoadListRecord*>(item)->Write(bytes);
    else
        static_cast<const PriceRecord*>(item)->Write(bytes);
}
}  // namespace

// Zero marks an unknown kind, and every public entry point refuses to work when it sees zero.
uint32_t ClientRecordFile::RecordSize(int kind)
{
    return kind == kLoadList ? LoadListRecord::kSize : kind == kPriceList ? PriceRecord::kSize : 0;
}

int ClientRecordFile::Save(const char16_t* path, LockedPtrList& list, int kind)
{
    const uint32_t size = RecordSize(kind);
    if (!size)
        return 0;
    std::vector<uint8_t> bytes;
    {
        // The list's lock across the walk: no record is freed while it is copied.
        LockedPtrList::Hold hold(list);
        bytes.reserve(size_t(list.GetCount()) * size);
        for (uint16_t i = 0; i < list.GetCount(); ++i) {
            const void* item = list.GetAt(i);
            if (!item)
                continue;
            // Grows the buffer by one record and writes at its tail; null slots are skipped, so
            // the file holds only present records.
            bytes.resize(bytes.size() + size);
            WriteRecord(kind, item, bytes.data() + bytes.size() - size);
        }
    }
    // The file is written after the lock is released, so the list's other users wait only for the
    // copy.
    return RecordFile::Save(path, bytes.data(), uint32_t(bytes.size()));
}

int ClientRecordFile::Load(const char16_t* path, LockedPtrList& list, int kind)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite)) {
        // Only a missing file clears the list; the size checks below return 0 and leave it
        // untouched.
        list.RemoveAll();
        return 0;
    }
    const uint32_t size = file.GetSize();
    const uint32_t record = RecordSize(kind);
    // The size must be a whole number of records; for example, 3 load-list records must be exactly
    // 3 × LoadListRecord::kSize bytes.
    if (!record || size == 0 || size % record != 0)
        return 0;
    uint8_t* data = new (std::nothrow) uint8_t[size];
    if (!data)
        return 0;
    // A short read fails without touching the list, and the buffer is freed on either path.
    int ok = file.Read(data, size) == size && LoadFromBytes(data, size, list, kind);
    delete[] data;
    return ok;
}

int ClientRecordFile::LoadFromBytes(const uint8_t* data, uint32_t size, LockedPtrList& list, int kind)
{
    const uint32_t record = RecordSize(kind);
    if (!record || size == 0 || size % record != 0)
        return 0;
    // Records are collected in a separate list and swapped in by ReplaceAll, so the shared list
    // never shows a half-loaded state.
    LockedPtrList read;
    for (uint32_t at = 0; at < size; at += record)
        if (void* item = NewRecord(kind, data + at))
            read.Append(item);
    list.ReplaceAll(read);
    return 1;
}

int ClientRecordFile::ListContainsId(LockedPtrList& list, uint32_t id, int kind)
{
    if (!RecordSize(kind))
        return 0;
    // Held across the walk: the other thread may rebuild the list meanwhile.
    LockedPtrList::Hold hold(list);
    for (uint16_t i = 0; i < list.GetCount(); ++i) {
        const void* item = list.GetAt(i);
        // Both record kinds are compared on magazineId; null slots yield 0 and are excluded by the
        // item check below.
        const uint32_t first = !item                ? 0
                               : kind == kLoadList ? static_cast<const LoadListRecord*>(item)->magazineId
                                                   : static_cast<const PriceRecord*>(item)->magazineId;
        if (item && first == id)
            return 1;
    }
    return 0;
}
