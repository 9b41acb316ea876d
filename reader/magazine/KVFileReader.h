// A magazine file opened for reading: the one reader through which the format code reads a
// magazine file. It reads at an offset (ReadAt) and, little-endian, one, two and four bytes at
// its position (ReadByte, ReadWord, ReadDword), which its own Seek sets. The position is the
// reader's, not the file's: a seek asks nothing of the file system and each typed read is one
// read at an offset, so reading never asks the file's size or moves the file's position.
// KVMemSource reads a magazine file's bytes held in memory the same way.
#pragma once

#include "KVFile.h"

#include <cstdint>

class KVFileReader : public KVFile {
public:
    KVFileReader() = default;
    virtual ~KVFileReader() = default;

    // Opens as KVFile does; the position starts at the beginning.
    int Open(const char16_t* path, int mode, int share);

    // Each answers the number of bytes read at the position and moves it past them; the
    // target is set only when all were read.
    uint32_t ReadByte(uint8_t* out);
    uint32_t ReadWord(uint16_t* out);
    uint32_t ReadDword(uint32_t* out);
    // KVFile's origins (from the start, the end, the position). A position before the start
    // or past the largest file offset answers 0 and leaves the position as it was.
    int Seek(int64_t offset, int origin);

    // Copies n bytes from offset into out; answers 1 only when all of them were there. The
    // position stays.
    int ReadAt(uint64_t offset, void* out, uint32_t n);
    // Whether [offset, offset + n) lies inside the file.
    int Holds(uint64_t offset, uint64_t n);
    virtual uint64_t GetSize();

protected:
    // Copies what the file holds of [offset, offset + n) into out; answers the bytes copied.
    virtual uint32_t ReadFrom(uint64_t offset, void* out, uint32_t n);

private:
    template <typename Value>
    uint32_t ReadLittleEndian(Value* out);

    uint64_t m_position = 0;
};
