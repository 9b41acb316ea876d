/*
 * Checks three runtime tables. TextTable reads length-prefixed UTF-16 entries from a loaded byte
 * buffer and returns a fallback text for indexes it cannot serve. LayoutTable is checked for its
 * built-in values and what lookups past the end give. ViewState is checked for its mode and its
 * per-mode selections.
 */
#include "LayoutTable.h"
#include "TextTable.h"
#include "ViewState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char16_t kFallback[] = u"Get TextRes Error";

// The length is written little-endian and defaults to the text's units plus its zero, times 2.
// With an override, the text and the zero unit are still written after it.
void AppendEntry(std::vector<uint8_t>& table, const std::u16string& text, int16_t lengthOverride = -1)
{
    const int16_t length = lengthOverride >= 0 ? lengthOverride : int16_t((text.size() + 1) * 2);
    table.push_back(uint8_t(length));
    table.push_back(uint8_t(uint16_t(length) >> 8));
    for (char16_t c : text) {
        table.push_back(uint8_t(c));
        table.push_back(uint8_t(c >> 8));
    }
    table.push_back(0);
    table.push_back(0);
}

// Null is turned into "<null>" so that a missing table shows up in the comparison.
std::u16string Text(const TextTable& t, int index)
{
    const char16_t* p = t.Get(index, kFallback);
    return p ? std::u16string(p) : u"<null>";
}

}  // namespace

TEST(TextTable, EntriesByIndex)
{
    std::vector<uint8_t> bytes;
    AppendEntry(bytes, u"\u767b\u5f55");  // odd-free lengths: every entry is aligned in the file
    AppendEntry(bytes, u"abc");
    AppendEntry(bytes, u"");
    TextTable t;
    t.Load(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(Text(t, 0), u"\u767b\u5f55");
    // A negative index gives the first entry. An index past the last entry gives the fallback text
    // itself.
    EXPECT_EQ(Text(t, -5), u"\u767b\u5f55");
    EXPECT_EQ(Text(t, 1), u"abc");
    EXPECT_EQ(Text(t, 2), u"");
    EXPECT_EQ(Text(t, 3), kFallback);
    EXPECT_EQ(Text(t, 1000), kFallback);
}

TEST(TextTable, NotLoadedAnswersNull)
{
    TextTable t;
    // With nothing loaded, or a null buffer, Get returns null instead of the fallback.
    EXPECT_EQ(t.Get(0, kFallback), nullptr);
    t.Load(nullptr, 0);
    EXPECT_EQ(t.Get(1, kFallback), nullptr);
}

TEST(TextTable, DamagedLengthsNeverReadOutside)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"length past the end", {0x40, 0x00, 'a', 0}},
        {"negative length", {0xFE, 0xFF, 'a', 0, 'b', 0}},
        {"one stray byte", {0x04}},
        {"no terminator", {0x04, 0x00, 'a', 0, 'b', 0, 0x02, 0x00}},
    };
    for (const auto& c : cases) {
        TextTable t;
        t.Load(c.bytes.data(), uint32_t(c.bytes.size()));
        // For every damaged buffer, each index from -1 to 4 must give a real string shorter than
        // 40 units, so no read runs past the bytes.
        for (int i = -1; i < 5; ++i) {
            const char16_t* p = t.Get(i, kFallback);
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_LT(std::u16string(p).size(), 40u) << c.name;
        }
    }
    TextTable t;
    // An entry without its zero unit is still read up to its stated length. The index after it
    // finds nothing.
    const std::vector<uint8_t> noTerminator = {0x04, 0x00, 'a', 0, 'b', 0};
    t.Load(noTerminator.data(), 6);
    EXPECT_EQ(Text(t, 0), u"ab");
    EXPECT_EQ(Text(t, 1), kFallback);
}

TEST(LayoutTable, DefaultsAndLookupsPastTheEnd)
{
    LayoutTable layout;
    Rect r;
    // Lookups past a list's end give the zero rect, the zero size and metric 0, as does a negative
    // metric index.
    layout.GetRect(&r, 2);
    EXPECT_EQ(r, (Rect{5, 44, 230, 255}));
    layout.GetRect(&r, 9);
    EXPECT_EQ(r, Rect{});
    LayoutColour c;
    layout.GetColour(&c, 2);
    EXPECT_EQ(c, (LayoutColour{33, 61, 111}));
    layout.GetColour(&c, 7);
    EXPECT_EQ(c, (LayoutColour{255, 255, 255}));
    LayoutPoint p;
    layout.GetPoint(&p, 6);
    EXPECT_EQ(p, (LayoutPoint{110, 5}));
    LayoutSize s;
    layout.GetSize(&s, 9);
    EXPECT_EQ(s, (LayoutSize{50, 21}));
    layout.GetSize(&s, 12);
    EXPECT_EQ(s, LayoutSize{});
    TextStyle style;
    layout.GetTextStyle(&style, 1);
    EXPECT_EQ(style, (TextStyle{12, 0, 180, 180, 180, 0}));
    EXPECT_EQ(layout.GetMetric(11), 232);
    EXPECT_EQ(layout.GetMetric(12), 0);
    EXPECT_EQ(layout.GetMetric(-1), 0);
}

TEST(ViewState, SelectionsByMode)
{
    ViewState v;
    EXPECT_EQ(v.GetAppMode(), 0);
    v.SetAppMode(4);
    EXPECT_EQ(v.GetAppMode(), 4);
    const int8_t rows[3] = {1, -2, 3};
    v.SetSelection(2, rows, 77);
    v.SetSelection(5, rows, 99);  // outside the five modes: nothing
    ViewSelection out;
    v.GetSelection(2, &out);
    EXPECT_EQ(out.rows[1], -2);
    EXPECT_EQ(out.value, 77u);
    // After the ignored set for mode 5, reading mode 5 gives value 0 rather than any earlier
    // selection.
    v.GetSelection(5, &out);
    EXPECT_EQ(out.value, 0u);
}
