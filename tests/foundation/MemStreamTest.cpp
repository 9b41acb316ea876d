#include "CRecvPacket.h"
#include "CSendPacket.h"
#include "CheckSizeForKind.h"
#include "KVMemReader.h"
#include "KVMemWrite.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<uint8_t>;

TEST(KVMemReader, ReadsLittleEndianValuesInOrder)
{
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
    struct Case {
        uint16_t a, b, c, d;
        Rect expected;
    } cases[] = {
        {10, 20, 50, 60, {10, 20, 40, 40}},
        {10, 20, 5, 6, {10, 20, 5, 6}},
        {10, 20, 10, 20, {10, 20, 10, 20}},
    };
    for (const auto& c : cases) {
        const Bytes data = {uint8_t(c.a), uint8_t(c.a >> 8), uint8_t(c.b), uint8_t(c.b >> 8),
                            uint8_t(c.c), uint8_t(c.c >> 8), uint8_t(c.d), uint8_t(c.d >> 8)};
        KVMemReader r(data.data(), 8);
        Rect out{1, 1, 1, 1};
        ASSERT_TRUE(r.ReadRect(&out));
        EXPECT_EQ(out, c.expected);
    }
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
    EXPECT_EQ(w.WriteBytes("g", 1), 0u);
    EXPECT_EQ(Bytes(buf, buf + 6), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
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
    EXPECT_EQ(Bytes(buf, buf + p.GetLength()), (Bytes{0xF1, 0x03, 0x80, 0x04, 0x03, 0x02, 0x01, 0x04, 0x00, 'a',
                                                       'b', 'c', 0x00, 0x02, 0x00, 0x2d, 0x4e, 0x00, 0x00}));

    uint8_t small[5];
    CSendPacket q(small, 5);
    q.WriteString("abc");  // needs six bytes
    EXPECT_EQ(q.GetLength(), 0u);
    q.WriteWString(u"ab");  // needs eight
    EXPECT_EQ(q.GetLength(), 0u);
    q.WriteDword(1);
    q.WriteDword(2);
    EXPECT_EQ(q.GetLength(), 4u);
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
    p.ReadWord(&w);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(p.GetOffset(), 7u);
    p.ReadByte(&b);
    EXPECT_EQ(b, 0xEE);
    p.ReadByte(&b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(p.GetLength(), 8u);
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
