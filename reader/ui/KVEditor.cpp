/*
 * Keeps up to five native edit boxes as children of the main window, together with each box's
 * rectangle, numeric flag and length limit. A box window is created on first SetText or ShowBox.
 * Each later setting is stored and then pushed to the window by ApplyLayout, which does nothing
 * while the box is missing. Showing or hiding a box updates the input panel, and the focus fields
 * record which box holds the focus.
 */
#include "KVEditor.h"

#include "MainWindow.h"
#include "platform/EditBox.h"
#include "platform/Shell.h"
#include "platform/Windowing.h"

#include "UIBoard.h"

#include <algorithm>
#include <memory>

namespace {

// Boxes scroll sideways when their text is longer than they are wide.
constexpr uint32_t kStyleAutoScroll = 0x400;

std::unique_ptr<KVEditor>& Holder()
{
    static std::unique_ptr<KVEditor> holder;
    return holder;
}

}  // namespace

KVEditor& KVEditor::GetInstance()
{
    std::unique_ptr<KVEditor>& holder = Holder();
    if (!holder)
        holder.reset(new KVEditor());
    return *holder;
}

void KVEditor::ResetForTests()
{
    Holder().reset();
}

KVEditor::~KVEditor()
{
    // The boxes are platform windows, so they are destroyed explicitly when the singleton is
    // dropped.
    for (plat::Handle box : m_boxes)
        if (box)
            plat::DestroyWindow(box);
}

void KVEditor::CreateBox(int index, uint32_t style)
{
    // An existing box keeps its window, so the style argument only matters on first creation; the
    // index serves as the window id.
    if (!m_boxes[index])
        m_boxes[index] = plat::CreateWindow(plat::EditBox::ClassName(), u"", plat::StyleChild | kStyleAutoScroll | style,
                                            Rect{}, GetMainWindow(), uintptr_t(index));
}

void KVEditor::SetText(int index, const char16_t* text)
{
    if (!Valid(index))
        return;
    // Style 0 creates the box hidden; only ShowBox creates it visible.
    CreateBox(index, 0);
    if (m_boxes[index])
        plat::SetWindowText(m_boxes[index], text ? text : u"");
    ApplyLayout(index);
}

const char16_t* KVEditor::GetText(int index)
{
    if (!Valid(index) || !m_boxes[index])
        return nullptr;
    const std::u16string text = plat::GetWindowText(m_boxes[index]);
    // Text is truncated to 99 characters plus the terminator; a 150-character box yields its first
    // 99.
    const size_t n = std::min<size_t>(text.size(), kTextUnits - 1);
    std::copy_n(text.begin(), n, m_text);
    m_text[n] = 0;
    return m_text;
}

void KVEditor::SetNumeric(int index, uint8_t flag)
{
    if (!Valid(index))
        return;
    m_numeric[index] = flag;
    // The flag is stored even when the box is missing and applied once the box is created.
    ApplyLayout(index);
}

void KVEditor::SetMaxLength(int index, uint32_t characters)
{
    if (!Valid(index))
        return;
    m_maxLength[index] = characters;
    ApplyLayout(index);
}

void KVEditor::AddToBoard(UIBoard* board)
{
    if (board)
        board->AddChild(0, 0, this, 1, 0);
}

void KVEditor::Draw(KVScreenImage*, int32_t, int32_t)
{
    for (plat::Handle box : m_boxes) {
        if (box) {
            plat::ShowWindow(box, true);
            plat::InvalidateWindow(box);
        }
    }
}

void KVEditor::ShowBox(int index, int show)
{
    if (!Valid(index))
        return;
    // Showing creates the box if needed, applies its stored layout and repaints it; hiding
    // destroys the window, so its text is lost.
    if (show) {
        CreateBox(index, plat::StyleVisible);
        ApplyLayout(index);
        if (m_boxes[index]) {
            plat::ShowWindow(m_boxes[index], true);
            plat::InvalidateWindow(m_boxes[index]);
        }
    } else if (m_boxes[index]) {
        plat::DestroyWindow(m_boxes[index]);
        m_boxes[index] = nullptr;
    }
    // Runs after the box count changes, so the panel matches the boxes now present.
    UpdateInputPanel();
}

void KVEditor::SetRect(int index, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!Valid(index))
        return;
    m_rects[index] = Rect{x, y, w, h};
    ApplyLayout(index);
}

void KVEditor::ApplyLayout(int index)
{
    plat::Handle box = m_boxes[index];
    if (!box)
        return;
    // Numeric boxes get the number style in place of auto-scroll.
    plat::SetWindowStyle(box, plat::StyleChild | (m_numeric[index] ? uint32_t(plat::StyleNumber) : kStyleAutoScroll));
    // Posted, so the new limit takes effect when the box handles its queue.
    plat::PostMessage(box, plat::MsgLimitText, m_maxLength[index], 0);
    plat::MoveWindow(box, m_rects[index]);
}

void KVEditor::FocusBox(int index, int flag)
{
    if (!Valid(index) || !m_boxes[index])
        return;
    if (flag) {
        plat::SetFocus(m_boxes[index]);
        UpdateInputPanel();
    } else {
        // Turning focus off hands it to the main window whichever box held it.
        plat::SetFocus(GetMainWindow());
    }
}

void KVEditor::UpdateInputPanel()
{
    SetInputPanelPreference(GetBoxCount() > 0 ? 1 : 0);
}

plat::Handle KVEditor::GetBoxWindow(int index) const
{
    return Valid(index) ? m_boxes[index] : nullptr;
}

int KVEditor::GetBoxCount() const
{
    int n = 0;
    for (plat::Handle box : m_boxes)
        n += box ? 1 : 0;
    return n;
}

void KVEditor::GetBoxRect(Rect* out, plat::Handle window) const
{
    *out = Rect{};
    // A null window leaves the rectangle all zero.
    for (int i = 0; window && i < kBoxes; ++i)
        if (m_boxes[i] == window)
            *out = m_rects[i];
}

int KVEditor::SetFocusIndex(int index)
{
    m_focus = index;
    // -1 clears the current focus but keeps the last focused index.
    if (index != -1)
        m_lastFocus = index;
    return 1;
}

int KVEditor::SetFocusByWindow(plat::Handle window)
{
    // A null window returns 0 and leaves the focus as it was.
    if (!window)
        return 0;
    // An unknown window clears the focus yet still returns 1.
    m_focus = -1;
    for (int i = 0; i < kBoxes; ++i)
        if (m_boxes[i] == window)
            m_focus = m_lastFocus = i;
    return 1;
}
