// Writes a magazine file from a Magazine, and remembers where each named field landed so that
// tests and fuzz seeds can break any of them on purpose.
#pragma once

#include "MagModel.h"

#include <map>
#include <string>

namespace mag {

struct Field {
    uint64_t offset = 0;
    uint32_t size = 0;
};

struct Built {
    Bytes bytes;
    // Names like "header.pageCount", "table[2].offset", "page[1].length",
    // "page[1].area[0].element[0].body.length", "page[0].item[3].targetCount".
    std::map<std::string, Field> fields;

    // Overwrites a named field with value (little-endian, the field's size); 0 when unknown.
    int Break(const std::string& name, uint64_t value);
};

Built Build(const Magazine& m);
// One page record alone (its field names start at "").
Built BuildRecord(const Magazine& m, const Page& page);

}  // namespace mag
