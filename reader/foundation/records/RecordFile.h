// Saving the reader's record files (settings, login, private settings, page states, the
// download and price lists): the new content goes to a file beside the record and is renamed
// over it, so a reader that ends half way through a save leaves the old record or the new
// one, never a cut one; a record whose content is unchanged is not rewritten.
#pragma once

#include <cstdint>
#include <functional>

class RecordFile {
public:
    // 1 when the file holds exactly these bytes afterwards (also when it already did and was
    // left alone); 0 when they could not be written or put in place, the old file kept.
    static int Save(const char16_t* path, const void* bytes, uint32_t size);

    // The same for a record that lives in memory and is changed by more than one thread (the
    // settings the worker saves when idle, the screens when a person saves): its bytes are
    // made while saves are held off, so a save that lands later never carries an older copy.
    // make fills the bytes and answers 1, or 0 to save nothing.
    static int SaveMade(const char16_t* path, uint32_t size, const std::function<int(uint8_t*)>& make);

    // Removes, in the folder and the folders inside it, the files that saves of processes that
    // no longer run left beside their records (a reader killed half way through a save): only
    // names a save makes, of records the reader keeps. A link is neither entered nor removed.
    // Only for a reader that holds the folder, so that no other reader is saving there.
    // Answers how many it removed.
    static uint32_t RemoveLeftovers(const char16_t* folder);
};
