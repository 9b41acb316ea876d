/*
 * Compiles a text source of "NUMBER<tab>TEXT" lines into a binary string table and reads such
 * tables back. Compile runs ParseSource, whose ParseLine decodes each line through DecodeUtf8 and
 * then Unescape, and then BuildTable, which writes each entry as a 16-bit little-endian byte
 * length followed by UTF-16LE units and a zero unit. ParseTable checks a whole table entry by
 * entry, while LookUp finds one entry by walking lengths the way the reader does, with offsets
 * wrapped to 16 bits.
 */
#include "TextTableCompiler.h"

#include <cerrno>
#include <cstdlib>

namespace {

std::string LinePrefix(std::size_t lineNumber)
{
    return "line " + std::to_string(lineNumber) + ": ";
}

// Little-endian and signed, so a length of 0x8000 or more reads as negative.
int16_t ReadI16(const std::vector<uint8_t>& table, std::size_t offset)
{
    return int16_t(uint16_t(table[offset] | (table[offset + 1] << 8)));
}

} // namespace

bool TextTableCompiler::DecodeUtf8(const std::string& bytes, std::u16string* out)
{
    out->clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        uint32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The sequence's last byte sits at i + extra and must lie before the end, so a lead byte
        // at the end without its followers fails.
        if (i + extra >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            // For the bytes C3 A9 the lead gives 0x03 and the follower 0x29, so cp becomes 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static const uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        // kMinForLength[extra] is the smallest value needing that many followers, so C0 80, which
        // decodes to 0, is refused.
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Values past 0xFFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out->push_back(char16_t(0xD800 + (cp >> 10)));
            out->push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out->push_back(char16_t(cp));
        }
        i += extra + 1;
    }
    return true;
}

bool TextTableCompiler::Unescape(const std::u16string& in, std::u16string* out)
{
    out->clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != u'\\') {
            out->push_back(in[i]);
            continue;
        }
        // A backslash as the last character has nothing to escape and fails.
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case u'r': out->push_back(u'\r'); break;
        case u'n': out->push_back(u'\n'); break;
        case u't': out->push_back(u'\t'); break;
        case u'\\': out->push_back(u'\\'); break;
        default: return false;
        }
    }
    return true;
}

bool TextTableCompiler::ParseLine(const std::string& line, std::size_t lineNumber, long* number,
                                  std::u16string* text, std::string* error)
{
    // Without a tab the whole line must be digits and the entry's text is empty.
    const std::size_t tab = line.find('\t');
    const std::string digits = line.substr(0, tab);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        *error = LinePrefix(lineNumber) + "expected an entry number, a tab and the text";
        return false;
    }
    errno = 0;
    *number = std::strtol(digits.c_str(), nullptr, 10);
    // Only digits reach strtol, so no sign is read; a value past long sets ERANGE, and anything
    // above 16383 is refused as well.
    if (errno != 0 || *number > 16383) {
        *error = LinePrefix(lineNumber) + "entry number " + digits + " is too large";
        return false;
    }
    std::u16string raw;
    if (!DecodeUtf8(tab == std::string::npos ? std::string() : line.substr(tab + 1), &raw)) {
        *error = LinePrefix(lineNumber) + "text is not valid UTF-8";
        return false;
    }
    // Raw tabs and NULs are checked before Unescape, so a written \t still gives a tab while a
    // literal one, such as a second tab on the line, is refused.
    if (raw.find(u'\0') != std::u16string::npos || raw.find(u'\t') != std::u16string::npos) {
        *error = LinePrefix(lineNumber) + "text holds a raw control character (write \\t)";
        return false;
    }
    if (!Unescape(raw, text)) {
        *error = LinePrefix(lineNumber) + "unknown escape (use \\r, \\n, \\t or \\\\)";
        return false;
    }
    return true;
}

bool TextTableCompiler::ParseSource(const std::string& source, std::vector<std::u16string>* entries,
                                    std::string* error)
{
    entries->clear();
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    long previous = -1;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        // Blank and '#' lines are skipped but still counted, so error line numbers match the file.
        if (line.empty() || line[0] == '#')
            continue;
        long number = 0;
        std::u16string text;
        if (!ParseLine(line, lineNumber, &number, &text, error))
            return false;
        // Numbers must rise strictly; previous starts at -1, so the first entry may be 0.
        if (number <= previous) {
            *error = LinePrefix(lineNumber) + "entry " + std::to_string(number) +
                     " does not follow entry " + std::to_string(previous);
            return false;
        }
        // resize fills skipped numbers with empty texts, so the new text lands at index number:
        // entries 0 then 3 leave 1 and 2 empty.
        entries->resize(std::size_t(number));
        entries->push_back(text);
        previous = number;
    }
    return true;
}

bool TextTableCompiler::BuildTable(const std::vector<std::u16string>& entries,
                                   std::vector<uint8_t>* table, std::string* error)
{
    table->clear();
    for (const std::u16string& text : entries) {
        // The length counts bytes including the zero unit: "Hi" has length 6 and with its length
        // field takes the 8 bytes 06 00 48 00 69 00 00 00.
        const std::size_t length = (text.size() + 1) * 2;
        // Checked before each entry is written, so a failing table holds only earlier entries; the
        // entry's index comes from its position in the vector.
        if (table->size() + 2 + length > kMaxTableBytes) {
            *error = "table would reach " + std::to_string(table->size() + 2 + length) +
                     " bytes at entry " + std::to_string(&text - entries.data()) + "; it must stay below " +
                     std::to_string(kMaxTableBytes + 1);
            return false;
        }
        table->push_back(uint8_t(length & 0xFF));
        table->push_back(uint8_t(length >> 8));
        for (char16_t unit : text) {
            table->push_back(uint8_t(unit & 0xFF));
            table->push_back(uint8_t(unit >> 8));
        }
        table->push_back(0);
        table->push_back(0);
    }
    return true;
}

bool TextTableCompiler::Compile(const std::string& source, std::vector<uint8_t>* table, std::string* error)
{
    std::vector<std::u16string> entries;
    return ParseSource(source, &entries, error) && BuildTable(entries, table, error);
}

bool TextTableCompiler::ParseTable(const std::vector<uint8_t>& table, std::vector<std::u16string>* entries,
                                   std::string* error)
{
    entries->clear();
    if (table.size() > kMaxTableBytes) {
        *error = "table of " + std::to_string(table.size()) + " bytes is too large";
        return false;
    }
    std::size_t offset = 0;
    while (offset < table.size()) {
        if (table.size() - offset < 2) {
            *error = "table ends inside a length at byte " + std::to_string(offset);
            return false;
        }
        const int16_t length = ReadI16(table, offset);
        offset += 2;
        // A valid length is even, at least 2 for the zero unit, and fits in what remains; a
        // negative one fails the first test.
        if (length < 2 || length % 2 != 0 || std::size_t(length) > table.size() - offset) {
            *error = "entry " + std::to_string(entries->size()) + " has a bad length " + std::to_string(length);
            return false;
        }
        std::u16string text;
        // The last unit is left out of the text and checked as the terminator below.
        for (int k = 0; k + 2 < length; k += 2)
            text.push_back(char16_t(table[offset + k] | (table[offset + k + 1] << 8)));
        if (table[offset + length - 2] != 0 || table[offset + length - 1] != 0) {
            *error = "entry " + std::to_string(entries->size()) + " lacks its terminating zero";
            return false;
        }
        entries->push_back(text);
        offset += std::size_t(length);
    }
    return true;
}

std::u16string TextTableCompiler::LookUp(const std::vector<uint8_t>& table, int index, bool* found)
{
    *found = false;
    const int size = int(table.size());
    if (size < 2)
        return {};
    int offset = 0;
    // An index of 0 or less reads the first entry.
    if (index >= 1) {
        // The reader's walk: advance by length + 2 with 16-bit offsets.
        for (int count = 1;; ++count) {
            // Each step skips the current entry's length plus its two-byte field, wrapped to
            // int16; in the 8-byte "Hi" table index 1 gives offset 8, which leaves no room for a
            // length, so nothing is found.
            offset = int16_t(uint16_t(offset + ReadI16(table, std::size_t(offset)) + 2));
            if (offset < 0 || offset + 2 > size)
                return {};
            if (count >= index)
                break;
        }
    }
    std::u16string text;
    // The text runs to the first zero unit or to the table's end, so a missing terminator does not
    // stop a lookup.
    for (std::size_t k = std::size_t(offset) + 2; k + 1 < table.size(); k += 2) {
        const char16_t unit = char16_t(table[k] | (table[k + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    *found = true;
    return text;
}
