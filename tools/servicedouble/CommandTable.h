// Every request the client sends: its body layout, the servers that accept it,
// whether it carries its own key in clear, and the reply code it gets.
#pragma once

#include "ServerKind.h"

#include <cstdint>
#include <vector>

namespace servicedouble {

enum class FieldType {
    U8,
    U16,
    U32,
    Bytes16,       // 16 raw bytes
    Ascii,         // wire string
    Utf16,         // wire string
    U16EachCount,  // as many u16 as the field named "count" said
    U32EachCount,  // as many u32 as the field named "count" said
    AsciiEachMax3, // min(count, 3) ASCII wire strings
    Rest,          // the remaining bytes, raw
};

struct FieldLayout {
    const char* name;
    FieldType type;
};

struct CommandLayout {
    uint16_t code;
    const char* name;
    uint32_t servers;   // mask of KindBit() values
    bool freshKey;      // the 16-byte key travels in clear before the ciphertext
    uint16_t replyCode; // 0: the client awaits no reply
    std::vector<FieldLayout> fields;
};

class CommandTable {
public:
    static const std::vector<CommandLayout>& All();
    static const CommandLayout* Find(uint16_t code);
};

} // namespace servicedouble
