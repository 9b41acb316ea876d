/*
 * Implements the "edit" window class. The text lives in WindowTable, and the caret and length
 * limit live in a mutex-guarded map keyed by handle. Proc edits on typed characters, Backspace,
 * Left and Right, and tells the parent of changes and focus through command messages. ComposeFrame
 * calls Draw to paint each box over its parent's frame.
 */
#include "EditBox.h"

#include "TextRenderer.h"
#include "WindowTable.h"
#include "Windowing.h"

#include <map>
#include <mutex>

namespace plat {

namespace {

struct BoxState {
    size_t caret = 0;
    size_t limit = EditBox::kDefaultLimit;
};

std::mutex g_mutex;
std::map<Handle, BoxState> g_boxes;

// This returns a copy, with caret 0 and the default limit for a box not in the map. Callers change
// the copy and write it back through Store.
BoxState StateOf(Handle box)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_boxes.find(box);
    // The caret can exceed the text when the text is set elsewhere, so every user clamps it with
    // std::min first.
    return it == g_boxes.end() ? BoxState{} : it->second;
}

void Store(Handle box, const BoxState& state)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_boxes[box] = state;
}

const FontSpec kBoxFont{u"宋体", 12, false};

}  // namespace

const std::u16string& EditBox::ClassName()
{
    static const std::u16string name = u"edit";
    return name;
}

void EditBox::RegisterClass()
{
    if (!WindowTable::Instance().IsClassRegistered(ClassName()))
        WindowTable::Instance().RegisterClass(ClassName(), Proc);
}

size_t EditBox::Caret(Handle box)
{
    return StateOf(box).caret;
}

void EditBox::Notify(Handle box, uint16_t code)
{
    WindowInfo info;
    if (!WindowTable::Instance().Info(box, &info) || !info.parent)
        return;
    // The notification code goes in the high 16 bits and the child id in the low 16, with the box
    // handle as lparam. Nothing is sent for an unknown box or one without a parent.
    SendMessage(info.parent, MsgCommand, (WParam(code) << 16) | (info.childId & 0xFFFF), reinterpret_cast<LParam>(box));
}

void EditBox::Insert(Handle box, char16_t c)
{
    WindowInfo info;
    if (!WindowTable::Instance().Info(box, &info))
        return;
    BoxState state = StateOf(box);
    // Control characters are dropped, and so is any non-digit in a StyleNumber box. Once the text
    // reaches the limit, further characters are dropped too: with limit 3, "abc" ignores a fourth
    // character.
    if (c < 0x20 || ((info.style & StyleNumber) && (c < u'0' || c > u'9')))
        return;
    if (info.text.size() >= state.limit)
        return;
    state.caret = std::min(state.caret, info.text.size());
    info.text.insert(info.text.begin() + std::ptrdiff_t(state.caret), c);
    ++state.caret;
    WindowTable::Instance().SetText(box, info.text);
    // The state is stored before Notify, so the parent's handler already sees the moved caret.
    Store(box, state);
    Notify(box, kNotifyChange);
}

Result EditBox::Proc(Handle box, uint32_t msg, WParam wparam, LParam lparam)
{
    switch (msg) {
    case MsgCreate:
        // A box created with text starts with its caret after the last character.
        Store(box, BoxState{GetWindowText(box).size(), kDefaultLimit});
        return 0;
    case MsgDestroy: {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_boxes.erase(box);
        return 0;
    }
    case MsgChar:
        Insert(box, char16_t(wparam));
        return 0;
    case MsgKeyDown: {
        std::u16string text = GetWindowText(box);
        BoxState state = StateOf(box);
        state.caret = std::min(state.caret, text.size());
        // Only Backspace with a caret above 0 changes the text: "ab" with caret 2 becomes "a" with
        // caret 1. Left and Right keep the caret within 0 to the text size.
        const bool erased = wparam == KeyBack && state.caret > 0;
        if (erased) {
            text.erase(--state.caret, 1);
            SetWindowText(box, text);
        } else if (wparam == KeyLeft && state.caret > 0) {
            --state.caret;
        } else if (wparam == KeyRight && state.caret < text.size()) {
            ++state.caret;
        }
        Store(box, state);
        if (erased)
            Notify(box, kNotifyChange);
        return 0;
    }
    case MsgLimitText: {
        BoxState state = StateOf(box);
        // A wparam of 0 restores the default limit. A lower limit never shortens existing text; it
        // only blocks further inserts.
        state.limit = wparam ? size_t(wparam) : kDefaultLimit;
        Store(box, state);
        return 0;
    }
    case MsgSetFocus: {
        BoxState state = StateOf(box);
        // Gaining focus always puts the caret at the end of the text.
        state.caret = GetWindowText(box).size();
        Store(box, state);
        Notify(box, NotifySetFocus);
        return 0;
    }
    case MsgKillFocus:
        Notify(box, NotifyKillFocus);
        return 0;
    case MsgLButtonDown:
        SetFocus(box);
        return 0;
    default:
        return DefWindowProc(box, msg, wparam, lparam);
    }
}

void EditBox::Draw(Surface& target, Handle box)
{
    WindowInfo info;
    // Unknown boxes, hidden boxes and boxes with an empty rectangle draw nothing.
    if (!WindowTable::Instance().Info(box, &info) || !info.visible || info.rect.IsEmpty())
        return;
    const Rect& r = info.rect;
    target.DrawRectangle(r, Pen{Color{0, 0, 0}}, Brush{Color{255, 255, 255}});
    // Inside the black frame, the text keeps 2 pixels on the left and right and 1 pixel above and
    // below.
    Rect inner{r.x + 2, r.y + 1, r.w - 4, r.h - 2};
    BoxState state = StateOf(box);
    size_t caret = std::min(state.caret, info.text.size());
    // Scroll so that the caret stays in view.
    TextRenderer& text = TextRenderer::Instance();
    size_t first = 0;
    // Leading characters are dropped until the text before the caret fits in inner.w - 1 pixels.
    // For example, with inner.w 40 and 6-pixel advances, 10 characters before the caret give first
    // 4, leaving 36 pixels.
    while (first < caret &&
           text.Measure(std::u16string_view(info.text).substr(first, caret - first), kBoxFont).cx > inner.w - 1)
        ++first;
    int32_t top = inner.y + (inner.h - kBoxFont.height) / 2;
    std::u16string_view shown = std::u16string_view(info.text).substr(first);
    text.Draw(target, inner.x, top, shown, kBoxFont, Color{0, 0, 0}, &inner);
    // Only the focused box shows a caret, a vertical line one font height tall at the measured
    // width of the shown text before it.
    if (GetFocus() == box) {
        int32_t cx = inner.x + text.Measure(shown.substr(0, caret - first), kBoxFont).cx;
        target.DrawLine(cx, top, cx, top + kBoxFont.height, Color{0, 0, 0});
    }
}

}  // namespace plat
