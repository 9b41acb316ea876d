// draw_logo <file> [WxH]: paints the splash shown while the reader starts, 240 x 320 unless
// another screen size is given (the reduced build's is 176 x 220).
#include "Canvas.h"
#include "PixelFont.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

constexpr Colour kSkyTop{214, 234, 252};
constexpr Colour kSkyBottom{250, 252, 255};
constexpr Colour kInk{33, 61, 111};
constexpr Colour kBlue{98, 169, 243};
constexpr Colour kPaleBlue{176, 212, 248};
constexpr Colour kWarm{240, 150, 80};
constexpr Colour kPage{255, 255, 255};

// An open magazine with a quill resting across it; k scales the 240 x 320 design.
void DrawEmblem(Canvas& c, double cx, double cy, double k)
{
    c.FillCircle(cx, cy, 56 * k, kPaleBlue);
    c.FillCircle(cx, cy, 52 * k, kPage);
    // Two pages, slightly tilted towards the spine.
    c.FillTriangle(cx - 38 * k, cy - 18 * k, cx - 2 * k, cy - 10 * k, cx - 2 * k, cy + 26 * k, kBlue);
    c.FillTriangle(cx - 38 * k, cy - 18 * k, cx - 38 * k, cy + 18 * k, cx - 2 * k, cy + 26 * k, kBlue);
    c.FillTriangle(cx + 38 * k, cy - 18 * k, cx + 2 * k, cy - 10 * k, cx + 2 * k, cy + 26 * k, kInk);
    c.FillTriangle(cx + 38 * k, cy - 18 * k, cx + 38 * k, cy + 18 * k, cx + 2 * k, cy + 26 * k, kInk);
    for (int i = 0; i < 3; ++i) {
        const double y = cy - 8 * k + i * 9 * k;
        c.Stroke(cx - 32 * k, y - 4, cx - 8 * k, y + 1, 1.5, kPage);
        c.Stroke(cx + 32 * k, y - 4, cx + 8 * k, y + 1, 1.5, kPaleBlue);
    }
    // The quill: a long leaf shape and its shaft.
    const double ax = cx - 20 * k, ay = cy + 34 * k, bx = cx + 30 * k, by = cy - 44 * k;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double width = 9 * k * std::sin(3.14159265358979 * std::pow(t, 0.8));
        c.Stroke(ax + (bx - ax) * t, ay + (by - ay) * t, ax + (bx - ax) * t + width * 0.6,
                 ay + (by - ay) * t + width * 0.2, 2.5, kWarm);
    }
    c.Stroke(ax - 6 * k, ay + 10 * k, bx, by, 1.5, kInk);
}

} // namespace

int main(int argc, char** argv)
{
    int w = 240, h = 320;
    if ((argc != 2 && argc != 3) || (argc == 3 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) || w < 64 || h < 64) {
        std::cerr << "usage: draw_logo <file> [WxH]\n";
        return 2;
    }
    const double k = w / 240.0;
    Canvas c(w, h);
    c.VerticalGradient(0, 0, w, h, kSkyTop, kSkyBottom);
    DrawEmblem(c, w / 2.0, h * 105.0 / 320, k);

    const std::string name = "Quillora";
    const int scale = w >= 240 ? 4 : 3;
    const int width = PixelFont::Measure(name, scale);
    // The name and its underline end above the updater's phase text, which starts at
    // y 240 of 320 (the same share of a smaller screen) and runs down to its progress bar.
    const int top = h * 172 / 320;
    PixelFont::Draw(c, name, (w - width) / 2 + 1, top + 1, scale, kPaleBlue);
    PixelFont::Draw(c, name, (w - width) / 2, top, scale, kInk);
    const int bar = w * 100 / 240;
    c.FillRoundRect((w - bar) / 2, h * 212 / 320, bar, 3, 1, kBlue, kBlue);

    std::string error;
    if (!c.SavePng(argv[1], &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
