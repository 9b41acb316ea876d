#include "KVEditor.h"

#include "AppShell.h"
#include "platform/EditBox.h"
#include "platform/Shell.h"
#include "platform/Windowing.h"

#include <memory>

namespace {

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
    for (plat::Handle box : m_boxes)
        if (box)
            plat::DestroyWindow(box);
}

void KVEditor::ShowBox(int index, int show)
{
    if (!Valid(index))
        return;
    if (show) {
        if (!m_boxes[index])
            m_boxes[index] = plat::CreateWindow(plat::EditBox::ClassName(), u"", plat::StyleChild | plat::StyleVisible,
                                                plat::Rect{}, GetMainWindow(), uintptr_t(index));
        ApplyLayout(index);
        if (m_boxes[index])
            plat::ShowWindow(m_boxes[index], true);
    } else if (m_boxes[index]) {
        plat::DestroyWindow(m_boxes[index]);
        m_boxes[index] = nullptr;
    }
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
    if (m_boxes[index]) {
        const Rect& r = m_rects[index];
        plat::MoveWindow(m_boxes[index], plat::Rect{r.x, r.y, r.w, r.h});
    }
}

void KVEditor::FocusBox(int index, int flag)
{
    if (!Valid(index) || !m_boxes[index])
        return;
    if (flag) {
        plat::SetFocus(m_boxes[index]);
        UpdateInputPanel();
    } else {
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
    for (int i = 0; window && i < kBoxes; ++i)
        if (m_boxes[i] == window)
            *out = m_rects[i];
}

int KVEditor::SetFocusIndex(int index)
{
    m_focus = index;
    if (index != -1)
        m_lastFocus = index;
    return 1;
}

int KVEditor::SetFocusByWindow(plat::Handle window)
{
    if (!window)
        return 0;
    m_focus = -1;
    for (int i = 0; i < kBoxes; ++i)
        if (m_boxes[i] == window)
            m_focus = m_lastFocus = i;
    return 1;
}
