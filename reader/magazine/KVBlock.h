// A tagged block inside a record: u32 tag, u32 length, then the body. Reading one checks that
// the body lies inside its parent, so later reads never need the length again.
#pragma once

#include "KVMemReader.h"

#include <cstdint>

struct KVBlock {
    uint32_t tag = 0;
    uint32_t length = 0;
    uint32_t start = 0;  // offset of the tag in the parent
    uint32_t body = 0;   // offset of the body in the parent

    // Reads tag and length at the reader's cursor; 0 when they or the body do not fit.
    // The cursor is left at the body either way when the tag and length could be read.
    int Read(KVMemReader& parent);
    uint32_t End() const { return body + length; }
    // A reader over the body alone.
    KVMemReader BodyReader(const KVMemReader& parent) const;
    void SkipTo(KVMemReader& parent) const { parent.Seek(int32_t(End()), KVMemReader::kFromStart); }
    void Rewind(KVMemReader& parent) const { parent.Seek(int32_t(start), KVMemReader::kFromStart); }
};
