/*
 * Checks the byte-stream classes the foundation uses for packed data: KVMemReader and CRecvPacket
 * decode little-endian values from a fixed buffer, KVMemWrite and CSendPacket encode into one, and
 * CheckSizeForKind accepts or rejects a size by kind. Each test builds its bytes by hand and
 * compares them with what the class reads or writes, often through a table of cases traced one by
 * one. For fixed-size values the tests expect all or nothing: a read or write that would run past
 * the buffer moves no cursor, writes no partial value, and a failed read zeroes its output.
 */
#include "CRecvPacket.h"
#include "CSendPacket.h"
#include "CheckSizeForKind.h"
#include "KVMemReader.h"
#include "KVMemWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

TEST(KVMemReader, ReadsLittleEndianValuesInOrder)
{
    // One byte, then 34 12 read as word 0x1234, four bytes as dword 0x12345678, and four color
    // bytes copied in stream order without swapping: 11 bytes in all.
    const Bytes data = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD};
    KVMemReader r(data.data(), uint32_t(data.size()));
    uint8_t b;
    uint16_t w;
    uint32_t d;
    uint8_t color[4];
    ASSERT_TRUE(r.ReadByte(&b));
    ASSERT_TRUE(r.ReadWord(&w));
    ASSERT_TRUE(r.ReadDword(&d));
    ASSERT_TRUE(r.ReadColor(color));
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_EQ(Bytes(color, color + 4), (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(r.GetLength(), data.size());
}

TEST(KVMemReader, ShortReadZeroFillsAndKeepsTheCursor)
{
    const Bytes data = {1, 2, 3};
    KVMemReader r(data.data(), 3);
    uint32_t d = 0xFFFFFFFF;
    // Three bytes cannot hold a dword, so the read returns 0, zeroes d and leaves the offset at 0;
    // the four-byte ReadBytes likewise copies none of the three, and the three-byte read then
    // succeeds because the cursor never moved.
    EXPECT_EQ(r.ReadDword(&d), 0);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(r.GetOffset(), 0);
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(r.ReadBytes(buf, 4), 0u);
    EXPECT_EQ(Bytes(buf, buf + 4), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(r.ReadBytes(buf, 3), 3u);
}

TEST(KVMemReader, ReadRectTakesSecondPairAsCornerOrSize)
{
    // When the second pair exceeds the first it is read as the far corner and turned into a size
    // (50-10=40, 60-20=40); smaller or equal values, as in the second and third cases, are kept as
    // width and height.
    struct Case {
        uint16_t a, b, c, d;
        Rect expected;
    } cases[] = {
        {10, 20, 50, 60, {10, 20, 40, 40}},
        {10, 20, 5, 6, {10, 20, 5, 6}},
        {10, 20, 10, 20, {10, 20, 10, 20}},
    };
    for (const auto& c : cases) {
        // Each 16-bit value is split low byte first.
        const Bytes data = {uint8_t(c.a), uint8_t(c.a >> 8), uint8_t(c.b), uint8_t(c.b >> 8),
                            uint8_t(c.c), uint8_t(c.c >> 8), uint8_t(c.d), uint8_t(c.d >> 8)};
        KVMemReader r(data.data(), 8);
        Rect out{1, 1, 1, 1};
        ASSERT_TRUE(r.ReadRect(&out));
        EXPECT_EQ(out, c.expected);
    }
    // Seven bytes are one short of the eight a rect needs, so the read fails and out is reset to
    // Rect{} instead of keeping {1,1,1,1}.
    const Bytes shortData(7, 1);
    KVMemReader r(shortData.data(), 7);
    Rect out{1, 1, 1, 1};
    EXPECT_EQ(r.ReadRect(&out), 0);
    EXPECT_EQ(out, Rect{});
}

TEST(KVMemReader, SeekOriginsAndCursorOutsideTheBuffer)
{
    const Bytes data = {0, 1, 2, 3, 4, 5, 6, 7};
    KVMemReader r(data.data(), 8);
    uint8_t b;
    // Trace: from start 5 reads 5 and leaves the cursor at 6; back 3 from there reads 3; 2 from
    // the end is 8-2=6; that read leaves the cursor at 7, and the ignored Seek keeps it there.
    r.Seek(5, KVMemReader::kFromStart);
    r.ReadByte(&b);
    EXPECT_EQ(b, 5);
    r.Seek(-3, KVMemReader::kFromCursor);
    r.ReadByte(&b);
    EXPECT_EQ(b, 3);
    r.Seek(2, KVMemReader::kFromEnd);
    r.ReadByte(&b);
    EXPECT_EQ(b, 6);
    r.Seek(1, 0);  // unknown origin: nothing
    r.ReadByte(&b);
    EXPECT_EQ(b, 7);

    // Moved before the start or past the end: every read fails, none reads foreign memory.
    for (int32_t offset : {-1, -100000, 9, 1 << 30}) {
        r.Seek(offset, KVMemReader::kFromStart);
        b = 0xEE;
        EXPECT_EQ(r.ReadByte(&b), 0) << offset;
        EXPECT_EQ(b, 0);
    }
    r.Seek(0, KVMemReader::kFromStart);
    EXPECT_EQ(r.ReadByte(&b), 1);
}

TEST(KVMemWrite, WritesOnlyWhatFits)
{
    uint8_t buf[6] = {0};
    KVMemWrite w(buf, 6);
    EXPECT_EQ(w.WriteBytes("ab", 2), 2u);
    EXPECT_EQ(w.WriteBytes("cdef", 4), 4u);
    EXPECT_EQ(w.GetLength(), 6u);
    // The buffer is already full at six bytes, so the seventh is refused and nothing is
    // overwritten.
    EXPECT_EQ(w.WriteBytes("g", 1), 0u);
    EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
}

TEST(KVMemWrite, WriteWCharsWritesLittleEndianUnitsOrNothing)
{
    // In the first case two '#' bytes precede the units 4e2d and 6587, written low byte first as
    // 2d 4e 87 65; the three-byte buffer cannot take two units, and no half unit is written.
    const struct {
        const char* name;
        uint32_t size;          // of the buffer
        uint32_t before;        // bytes written first
        const char16_t* text;
        uint32_t n;
        uint32_t answer;
        Bytes expected;         // the whole buffer afterwards
    } cases[] = {
        {"two units", 6, 2, u"\u4e2d\u6587", 2, 2, {'#', '#', 0x2d, 0x4e, 0x87, 0x65}},
        {"only n of them, no terminator", 6, 0, u"xyz", 2, 2, {'x', 0, 'y', 0, 0xEE, 0xEE}},
        {"one byte short", 3, 0, u"xy", 2, 0, {0xEE, 0xEE, 0xEE}},
        {"full buffer", 4, 4, u"x", 1, 0, {'#', '#', '#', '#'}},
        {"none", 2, 0, u"x", 0, 0, {0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        Bytes buf(c.size, 0xEE);
        KVMemWrite w(buf.data(), c.size);
        w.WriteBytes(Bytes(c.before, '#').data(), c.before);
        EXPECT_EQ(w.WriteWChars(c.text, c.n), c.answer) << c.name;
        // The length grows by two bytes for each unit written.
        EXPECT_EQ(w.GetLength(), c.before + 2 * c.answer) << c.name;
        EXPECT_EQ(buf, c.expected) << c.name;
    }
}

TEST(CSendPacket, WritesWireValuesAndRefusesWhatDoesNotFit)
{
    uint8_t buf[32] = {0};
    CSendPacket p(buf, sizeof buf);
    p.WriteByte(0xF1);
    p.WriteWord(0x8003);
    p.WriteDword(0x01020304);
    p.WriteString("abc");
    p.WriteWString(u"\u4e2d");
    p.WriteString(nullptr);
    p.WriteWString(nullptr);
    // Word and dword go low byte first; each string gets a 16-bit count that includes the
    // terminator (4 for "abc", 2 for the wide one) before its body, and the two null strings add
    // nothing, leaving 19 bytes.
    EXPECT_EQ(Bytes(buf, buf + p.GetLength()), (Bytes{0xF1, 0x03, 0x80, 0x04, 0x03, 0x02, 0x01, 0x04, 0x00, 'a',
                                                       'b', 'c', 0x00, 0x02, 0x00, 0x2d, 0x4e, 0x00, 0x00}));

    uint8_t small[5];
    CSendPacket q(small, 5);
    q.WriteString("abc");  // needs six bytes
    EXPECT_EQ(q.GetLength(), 0u);
    q.WriteWString(u"ab");  // needs eight
    EXPECT_EQ(q.GetLength(), 0u);
    // The first dword fills four of the five bytes; the second no longer fits and is refused, so
    // the length stays 4.
    q.WriteDword(1);
    q.WriteDword(2);
    EXPECT_EQ(q.GetLength(), 4u);
}

TEST(CSendPacket, SkipAdvancesOverBytesOnlyWhenTheyFit)
{
    uint8_t buf[6] = {1, 2, 3, 4, 5, 6};
    CSendPacket p(buf, sizeof buf);
    p.Skip(2);
    EXPECT_EQ(p.GetLength(), 2u);
    p.WriteByte(0xAA);
    EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{1, 2, 0xAA, 4, 5, 6})) << "the skipped bytes keep what they held";
    // Skip(4) is refused outright rather than moving to the end; Skip(3) then reaches it, and at
    // the end Skip(1) and WriteByte change nothing.
    p.Skip(4);  // three remain
    EXPECT_EQ(p.GetLength(), 3u);
    p.Skip(3);
    EXPECT_EQ(p.GetLength(), 6u);
    p.Skip(0);
    p.Skip(1);
    EXPECT_EQ(p.GetLength(), 6u);
    p.WriteByte(0xBB);
    EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{1, 2, 0xAA, 4, 5, 6}));
}

TEST(CRecvPacket, ReadsAndZeroesWhatIsMissing)
{
    const Bytes data = {0x07, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xEE};
    CRecvPacket p(data.data(), uint32_t(data.size()));
    uint8_t b;
    uint16_t w;
    uint32_t d;
    p.ReadByte(&b);
    p.ReadWord(&w);
    p.ReadDword(&d);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x12345678u);
    // Only one byte remains after the first seven, so this word reads as 0 and the cursor stays at
    // 7; GetLength reports the buffer's 8 bytes, not the cursor.
    p.ReadWord(&w);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(p.GetOffset(), 7u);
    p.ReadByte(&b);
    EXPECT_EQ(b, 0xEE);
    p.ReadByte(&b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(p.GetLength(), 8u);
}

TEST(CRecvPacket, ReadQwordTakesEightRawBytesOrZeroesThem)
{
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    CRecvPacket p(data.data(), uint32_t(data.size()));
    uint8_t q[8];
    p.ReadQword(q);
    EXPECT_EQ(Bytes(q, q + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8})) << "in stream order";
    EXPECT_EQ(p.GetOffset(), 8u);
    std::fill(std::begin(q), std::end(q), 0x55);
    // With three bytes left all eight outputs are zeroed and the cursor stays, so the next byte
    // read is the 9th value.
    p.ReadQword(q);  // three left
    EXPECT_EQ(Bytes(q, q + 8), Bytes(8, 0));
    EXPECT_EQ(p.GetOffset(), 8u) << "the cursor stays";
    uint8_t b = 0;
    p.ReadByte(&b);
    EXPECT_EQ(b, 9);
}

TEST(CRecvPacket, SkipAdvancesOnlyWhenTheBytesRemain)
{
    const Bytes data = {1, 2, 3, 4};
    CRecvPacket p(data.data(), uint32_t(data.size()));
    // Five bytes do not remain in four, so the offset does not move.
    p.Skip(5);
    EXPECT_EQ(p.GetOffset(), 0u);
    p.Skip(3);
    EXPECT_EQ(p.GetOffset(), 3u);
    uint8_t b = 0;
    p.ReadByte(&b);
    EXPECT_EQ(b, 4);
}

TEST(CRecvPacket, ReadWStringCases)
{
    // The wire form is a 16-bit unit count including the terminator, then the units; the body must
    // fit the packet, end in a zero unit and be non-empty. A count that fits the packet but
    // exceeds the caller's capacity skips the whole string (10 bytes) without copying, while other
    // rejected bodies consume just the 2-byte count; fewer than two bytes consume nothing.
    struct Case {
        const char* name;
        Bytes data;
        uint32_t capacity;
        int copied;
        uint32_t consumed;
    } cases[] = {
        {"whole string", {3, 0, 'a', 0, 'b', 0, 0, 0, 0xFF}, 8, 1, 8},
        {"exactly the caller's field", {3, 0, 'a', 0, 'b', 0, 0, 0}, 3, 1, 8},
        {"last unit not zero", {3, 0, 'a', 0, 'b', 0, 'c', 0}, 8, 0, 2},
        {"only the high byte of the last unit zero", {2, 0, 'a', 0, 1, 0}, 8, 0, 2},
        {"count beyond the body", {9, 0, 'a', 0, 0, 0}, 16, 0, 2},
        {"zero count", {0, 0, 'a', 0}, 8, 0, 2},
        {"longer than the caller's field", {4, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}, 3, 0, 10},
        {"only one byte", {3}, 8, 0, 0},
        {"nothing", {}, 8, 0, 0},
    };
    for (const auto& c : cases) {
        CRecvPacket p(c.data.data(), uint32_t(c.data.size()));
        char16_t out[16];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(p.ReadWString(out, c.capacity), c.copied) << c.name;
        EXPECT_EQ(p.GetOffset(), c.consumed) << c.name;
        if (c.copied)
            EXPECT_EQ(std::u16string(out), u"ab") << c.name;
        else
            EXPECT_EQ(out[0], u'#') << c.name << ": the caller's buffer is untouched";
        // The unit at index capacity must still be '#', proving nothing was written beyond the
        // caller's field.
        EXPECT_EQ(out[c.capacity < 16 ? c.capacity : 15], u'#') << c.name << ": nothing past the field";
    }
    // Count 2, then 2d 4e read as U+4E2D, then the zero terminator.
    const Bytes wide = {2, 0, 0x2d, 0x4e, 0, 0};
    CRecvPacket p(wide.data(), uint32_t(wide.size()));
    char16_t out[2];
    ASSERT_EQ(p.ReadWString(out, 2), 1);
    EXPECT_EQ(out[0], u'\u4e2d') << "little-endian units";
    EXPECT_EQ(out[1], 0);
}

TEST(CheckSizeForKind, RangesByKind)
{
    struct Case {
        int kind;
        uint32_t size;
        int ok;
    } cases[] = {
        {1, 1024, 0}, {1, 3071, 0}, {1, 3072, 1}, {1, 10240, 1}, {1, 10241, 0},
        {2, 3071, 0}, {2, 3072, 1}, {2, 262144, 1}, {2, 262145, 0},
        {3, 0, 1},    {3, 262144, 1}, {3, 262145, 0},
        {0, 0xFFFFFFFF, 1}, {9, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSizeForKind(c.kind, c.size), c.ok) << "kind " << c.kind << " size " << c.size;
}
