// Turns the readable text-table sources into the tables the reader loads from
// "icon" ("textres.dat", "tip.txt", "help.txt"), and reads such tables back.
//
// Source: UTF-8, one entry per line as "<number><TAB><text>". Numbers rise
// strictly; skipped numbers become empty entries so every text keeps its
// number. Lines that are empty or start with '#' are ignored. In the text,
// "\r", "\n", "\t" and "\\" stand for the control characters and a backslash.
//
// Table: entry after entry, each a signed 16-bit little-endian byte length L
// and L bytes of UTF-16LE text ending in its own zero unit. The reader walks
// the table with signed 16-bit offsets, so a table of 32768 bytes or more is
// refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TextTableCompiler {
public:
    static constexpr std::size_t kMaxTableBytes = 32767;

    // Parses a whole source file. On failure answers false and says which line
    // is wrong and why in *error.
    static bool ParseSource(const std::string& source, std::vector<std::u16string>* entries,
                            std::string* error);

    // Lays the entries out as a table; refuses one that would not fit.
    static bool BuildTable(const std::vector<std::u16string>& entries, std::vector<uint8_t>* table,
                           std::string* error);

    // Both steps; what textres_compile runs.
    static bool Compile(const std::string& source, std::vector<uint8_t>* table, std::string* error);

    // Splits a table into its entries (text without the terminating zero).
    // Answers false for a table that is cut short, has a negative or odd
    // length, lacks a terminator or is too large.
    static bool ParseTable(const std::vector<uint8_t>& table, std::vector<std::u16string>* entries,
                           std::string* error);

    // Entry index of a table, found the way the reader walks it: index 0 and
    // below give the first entry; an index past the last entry gives null
    // (where the reader shows its fallback text).
    static std::u16string LookUp(const std::vector<uint8_t>& table, int index, bool* found);

private:
    static bool ParseLine(const std::string& line, std::size_t lineNumber, long* number,
                          std::u16string* text, std::string* error);
    static bool DecodeUtf8(const std::string& bytes, std::u16string* out);
    static bool Unescape(const std::u16string& in, std::u16string* out);
};
