// A small window for the display check: a painted frame, a rounded box, text
// and an edit box; it closes itself after a while of real time.
#include "platform/EditBox.h"
#include "platform/TextRenderer.h"
#include "platform/Windowing.h"

#include <cstdlib>

using namespace plat;

namespace {

// Paints in back-to-front order: the whole-surface fill comes first, so the rounded box, the line
// at y = 300 and the bold 16-point text all land on top of it.
void Paint(Surface& s)
{
    s.FillRect(s.Bounds(), Color{30, 60, 120});
    s.DrawRoundRect(Rect{20, 40, 200, 120}, 8, 8, Pen{Color{255, 255, 255}}, Brush{Color{240, 200, 40}});
    s.DrawLine(0, 300, 240, 300, Color{255, 255, 255});
    FontSpec font{u"宋体", 16, true};
    TextRenderer::Instance().Draw(s, 30, 60, u"阅读 Quillora", font, Color{0, 0, 0}, nullptr);
}

// Drives the demo's lifetime: the timer set in main destroys the window, and the destroy message
// posts the quit that ends the message loop in main.
Result DemoProc(Handle w, uint32_t msg, WParam wp, LParam lp)
{
    switch (msg) {
    case MsgPaint:
        if (Surface* s = BeginPaint(w))
            Paint(*s);
        EndPaint(w);
        return 0;
    case MsgTimer:
        DestroyWindow(w);
        return 0;
    case MsgDestroy:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The first argument replaces the default 5000 as the timer's interval; atoi turns non-numeric
    // text into 0.
    uint32_t lifetime = argc > 1 ? uint32_t(std::atoi(argv[1])) : 5000;
    RegisterWindowClass(u"QuilloraDemo", DemoProc);
    Handle w = CreateWindow(u"QuilloraDemo", u"Quillora demo", StyleVisible);
    if (!w)
        return 1;
    // Child edit box with control id 1 and initial text "12345", placed inside the main window.
    Handle box = CreateWindow(EditBox::ClassName(), u"12345", StyleChild | StyleVisible, Rect{20, 200, 120, 20}, w, 1);
    (void)box;
    // Timer id 1 fires once to start the close chain in DemoProc.
    SetTimer(w, 1, lifetime);
    Message m;
    while (GetMessage(&m))
        DispatchMessage(m);
    return int(m.wparam);
}
