// A small RGB picture to paint sheets and the splash into. Black is the
// transparent colour of the reader's sheets, so the painters never use it
// for something that must show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

Colour Mix(Colour a, Colour b, int numerator, int denominator);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Colour Get(int x, int y) const;
    void Set(int x, int y, Colour colour);  // ignored outside

    void FillRect(int x, int y, int w, int h, Colour colour);
    void FrameRect(int x, int y, int w, int h, Colour colour);
    // Rounded rectangle with corner radius r, filled with a top-to-bottom gradient.
    void FillRoundRect(int x, int y, int w, int h, int r, Colour top, Colour bottom);
    void FrameRoundRect(int x, int y, int w, int h, int r, Colour colour);
    void FillCircle(double cx, double cy, double radius, Colour colour);
    void FrameCircle(double cx, double cy, double radius, double thickness, Colour colour);
    void Line(int x0, int y0, int x1, int y1, Colour colour);
    // Thick straight stroke with round ends.
    void Stroke(double x0, double y0, double x1, double y1, double width, Colour colour);
    // Filled triangle.
    void FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, Colour colour);
    void VerticalGradient(int x, int y, int w, int h, Colour top, Colour bottom);
    // Copies another canvas in at (x, y).
    void Paste(const Canvas& source, int x, int y);

    bool SavePng(const std::string& path, std::string* error) const;

private:
    bool InRoundRect(int px, int py, int x, int y, int w, int h, int r) const;

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};
