/*
 * Keeps the fixed layout values in arrays filled at construction and hands out copies by index.
 * Four rectangles come from the build's installed set: the constructor copies them, so
 * InstallBuildRects must run before a table is made, and tables made earlier keep what they
 * copied.
 */
#include "LayoutTable.h"

namespace {

// An index below 0 or at or past N gives the fallback: GetMetric(12) answers 0, and GetColour(7)
// answers white.
template <typename T, int N>
T Lookup(const T (&table)[N], int index, T fallback = T{})
{
    return index >= 0 && index < N ? table[index] : fallback;
}

// Points at kPocketPc until a build installs its own, so a table made without any install still
// gets the PocketPc rectangles. Only the address is stored, so installed rects must outlive every
// later construction.
const LayoutTable::BuildRects* g_build = &LayoutTable::kPocketPc;

}  // namespace

const LayoutTable::BuildRects LayoutTable::kPocketPc{
    .content = {5, 44, 230, 255},
    .bottomBar = {0, 299, 240, 21},
    .bottomCap = {0, 299, 6, 21},
    .bottomStrip = {0, 1, 4, 20},
};

void LayoutTable::InstallBuildRects(const BuildRects& rects)
{
    g_build = &rects;
}

LayoutTable::LayoutTable()
    : m_rects{{0, 0, kPage.w, kPage.h}, {68, 105, 161, 25}, {5, 44, 230, 255}, {0, 44, 5, 255}, {235, 44, 5, 255},
              {0, 299, 240, 21}, {0, 299, 6, 21},   {0, 1, 4, 20},     {9, 192, 38, 107}},
      m_points{{0, 0}, {0, 0}, {41, 0}, {82, 0}, {123, 0}, {164, 0}, {110, 5}, {0, 0}},
      m_sizes{kPage, {4, 4}, {21, 18}, {16, 16}, {17, 18}, {25, 27}, {16, 16}, {41, 44}, {208, 44}, {50, 21}, {0, 0}, {0, 0}},
      m_colours{{255, 255, 255}, {202, 237, 252}, {33, 61, 111}, {209, 231, 254}, {255, 255, 255}, {17, 17, 17}, {204, 236, 251}},
      m_styles{{12, 0, 255, 255, 255, 0}, {12, 0, 180, 180, 180, 0}},
      m_metrics{81, 24, 10, 42, 21, 45, 57, 45, 36, 8, 7, 232}
{
    // Overwrites entries 2, 5, 6 and 7 of the initializer list, whose values equal kPocketPc's.
    m_rects[2] = g_build->content;
    m_rects[5] = g_build->bottomBar;
    m_rects[6] = g_build->bottomCap;
    m_rects[7] = g_build->bottomStrip;
}

void LayoutTable::GetRect(Rect* out, int index) const
{
    *out = Lookup(m_rects, index);
}

void LayoutTable::GetPoint(LayoutPoint* out, int index) const
{
    *out = Lookup(m_points, index);
}

void LayoutTable::GetSize(LayoutSize* out, int index) const
{
    *out = Lookup(m_sizes, index);
}

void LayoutTable::GetColour(LayoutColour* out, int index) const
{
    *out = Lookup(m_colours, index, LayoutColour{255, 255, 255});
}

void LayoutTable::GetTextStyle(TextStyle* out, int index) const
{
    *out = Lookup(m_styles, index);
}

int32_t LayoutTable::GetMetric(int index) const
{
    return Lookup(m_metrics, index);
}
