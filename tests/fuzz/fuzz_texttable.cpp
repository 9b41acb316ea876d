// Any bytes as the reader's small files: a text table (every entry looked up and walked
// to its terminator), a page-state record, and the fixed-size login, private-settings
// and settings records, which take the input's first bytes, zero-padded.
#include "LoginRecord.h"
#include "PageStateRecord.h"
#include "PrivateSettings.h"
#include "Settings.h"
#include "TextTable.h"
#include "TextTableCompiler.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char16_t kFallback[] = u"?";

size_t WalkText(const char16_t* text)
{
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void LookUpEveryEntry(const uint8_t* data, size_t size)
{
    TextTable table;
    table.Load(data, uint32_t(size));
    if (!table.IsLoaded())
        return;
    WalkText(table.Get(-1, kFallback));
    // Entries are at least two bytes each, so the fallback shows up by size / 2 + 1.
    for (int index = 0; index <= int(size / 2) + 1; ++index) {
        const char16_t* text = table.Get(index, kFallback);
        WalkText(text);
        if (text == kFallback)
            break;
    }
}

// A table the compiler's own reader accepts reads the same in the reader, each text up to
// its first zero unit.
void CompareWithCompiler(const uint8_t* data, size_t size)
{
    std::vector<std::u16string> entries;
    std::string error;
    TextTable table;
    table.Load(data, uint32_t(size));
    if (!table.IsLoaded() || !TextTableCompiler::ParseTable(std::vector<uint8_t>(data, data + size), &entries, &error))
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::u16string expected = entries[i].substr(0, entries[i].find(u'\0'));
        if (expected != table.Get(int(i), kFallback))
            __builtin_trap();
    }
    if (table.Get(int(entries.size()), kFallback) != kFallback)
        __builtin_trap();
}

void ReadPageState(const uint8_t* data, size_t size)
{
    PageStateRecord record;
    if (record.Parse(data, uint32_t(size)) && record.Serialize().size() > size)
        __builtin_trap();  // more entries than the bytes held
}

// Reads the record from the input's first bytes and writes it back: every byte is kept.
template <class Record>
void ReadAndWriteBack(const uint8_t* data, size_t size, Record* record)
{
    uint8_t bytes[Record::kSize] = {};
    memcpy(bytes, data, size < Record::kSize ? size : Record::kSize);
    record->Read(bytes);
    uint8_t written[Record::kSize];
    record->Write(written);
    if (memcmp(bytes, written, Record::kSize) != 0)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    LookUpEveryEntry(data, size);
    CompareWithCompiler(data, size);
    ReadPageState(data, size);

    LoginRecord login;
    ReadAndWriteBack(data, size, &login);
    if (login.DecipherPassword() &&
        strnlen(reinterpret_cast<const char*>(login.password), LoginRecord::kPasswordSize) == LoginRecord::kPasswordSize)
        __builtin_trap();  // a deciphered password must stay terminated
    login.EncipherPassword();
    PrivateSettings privateSettings;
    ReadAndWriteBack(data, size, &privateSettings);
    Settings settings;
    ReadAndWriteBack(data, size, &settings);
    return 0;
}
