// draw_logo <file>: paints the 240 x 320 splash shown while the reader starts.
#include "Canvas.h"
#include "PixelFont.h"

#include <cmath>
#include <iostream>

namespace {

constexpr Colour kSkyTop{214, 234, 252};
constexpr Colour kSkyBottom{250, 252, 255};
constexpr Colour kInk{33, 61, 111};
constexpr Colour kBlue{98, 169, 243};
constexpr Colour kPaleBlue{176, 212, 248};
constexpr Colour kWarm{240, 150, 80};
constexpr Colour kPage{255, 255, 255};

// An open magazine with a quill resting across it.
void DrawEmblem(Canvas& c, double cx, double cy)
{
    c.FillCircle(cx, cy, 56, kPaleBlue);
    c.FillCircle(cx, cy, 52, kPage);
    // Two pages, slightly tilted towards the spine.
    c.FillTriangle(cx - 38, cy - 18, cx - 2, cy - 10, cx - 2, cy + 26, kBlue);
    c.FillTriangle(cx - 38, cy - 18, cx - 38, cy + 18, cx - 2, cy + 26, kBlue);
    c.FillTriangle(cx + 38, cy - 18, cx + 2, cy - 10, cx + 2, cy + 26, kInk);
    c.FillTriangle(cx + 38, cy - 18, cx + 38, cy + 18, cx + 2, cy + 26, kInk);
    for (int i = 0; i < 3; ++i) {
        const double y = cy - 8 + i * 9;
        c.Stroke(cx - 32, y - 4, cx - 8, y + 1, 1.5, kPage);
        c.Stroke(cx + 32, y - 4, cx + 8, y + 1, 1.5, kPaleBlue);
    }
    // The quill: a long leaf shape and its shaft.
    const double ax = cx - 20, ay = cy + 34, bx = cx + 30, by = cy - 44;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double width = 9 * std::sin(3.14159265358979 * std::pow(t, 0.8));
        c.Stroke(ax + (bx - ax) * t, ay + (by - ay) * t, ax + (bx - ax) * t + width * 0.6,
                 ay + (by - ay) * t + width * 0.2, 2.5, kWarm);
    }
    c.Stroke(ax - 6, ay + 10, bx, by, 1.5, kInk);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_logo <file>\n";
        return 2;
    }
    Canvas c(240, 320);
    c.VerticalGradient(0, 0, 240, 320, kSkyTop, kSkyBottom);
    DrawEmblem(c, 120, 120);

    const std::string name = "Quillora";
    const int scale = 4;
    const int width = PixelFont::Measure(name, scale);
    PixelFont::Draw(c, name, (240 - width) / 2 + 1, 211, scale, kPaleBlue);
    PixelFont::Draw(c, name, (240 - width) / 2, 210, scale, kInk);
    c.FillRoundRect(70, 252, 100, 3, 1, kBlue, kBlue);

    std::string error;
    if (!c.SavePng(argv[1], &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
