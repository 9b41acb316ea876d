// Fixed layout values of the 240 x 320 screen.
#pragma once

#include "Rect.h"
#include "TextStyle.h"

#include <cstdint>

struct LayoutPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

struct LayoutSize {
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const LayoutSize&) const = default;
};

struct LayoutColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const LayoutColour&) const = default;
};

class LayoutTable {
public:
    static constexpr int kRects = 9;
    static constexpr int kPoints = 8;
    static constexpr int kSizes = 12;
    static constexpr int kColours = 7;
    static constexpr int kStyles = 2;
    static constexpr int kMetrics = 12;
    // The whole page of the default screen, rectangle 0 and size 0.
    static constexpr LayoutSize kPage{240, 320};

    // The rectangles a build's screen size moves: the content area (2), the bottom bar (5),
    // its cap (6) and the strip its middle picture is cut from (7). Each build's start
    // installs its own before the controller is made; the others are the same everywhere.
    struct BuildRects {
        Rect content;
        Rect bottomBar;
        Rect bottomCap;
        Rect bottomStrip;
    };
    static const BuildRects kPocketPc;
    static void InstallBuildRects(const BuildRects& rects);

    LayoutTable();
    virtual ~LayoutTable() = default;

    // Lookups past the table give zeros; a colour past the table gives white.
    void GetRect(Rect* out, int index) const;
    void GetPoint(LayoutPoint* out, int index) const;
    void GetSize(LayoutSize* out, int index) const;
    void GetColour(LayoutColour* out, int index) const;
    void GetTextStyle(TextStyle* out, int index) const;
    int32_t GetMetric(int index) const;

private:
    Rect m_rects[kRects];
    LayoutPoint m_points[kPoints];
    LayoutSize m_sizes[kSizes];
    LayoutColour m_colours[kColours];
    TextStyle m_styles[kStyles];
    int32_t m_metrics[kMetrics];
};
