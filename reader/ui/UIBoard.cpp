#include "UIBoard.h"

#include "AppController.h"
#include "EventCodes.h"
#include "KVScreenImage.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<UIBoard>& RootHolder()
{
    static std::unique_ptr<UIBoard> holder;
    return holder;
}

}  // namespace

UIBoard::UIBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t background, uint8_t) : UIBase(id), m_background(background)
{
    SetSize(w, h);
}

UIBoard::~UIBoard() = default;

UIBoard* UIBoard::GetRoot()
{
    std::unique_ptr<UIBoard>& holder = RootHolder();
    if (!holder) {
        holder = std::make_unique<UIBoard>();
        uint16_t w = 0, h = 0;
        AppController::Instance().GetScreenSize(&w, &h);
        holder->SetSize(w, h);
        holder->SetScreen(AppController::Instance().GetBackBuffer());
    }
    return holder.get();
}

void UIBoard::ResetRootForTests()
{
    RootHolder().reset();
}

void UIBoard::SetScreen(KVScreenImage* surface)
{
    UIBase::SetScreen(surface);
    for (UIBase* child : m_children)
        child->SetScreen(surface);
}

void UIBoard::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (!surface)
        return;
    const Rect r = GetRect();
    // Black stands for "no fill".
    if (m_background & 0xFFFFFF)
        surface->FillRect(Rect{originX + r.x, originY + r.y, r.w, r.h}, m_background & 0xFFFFFF);
    for (UIBase* child : m_children)
        if (child->IsVisible())
            child->Draw(surface, originX + r.x, originY + r.y);
}

int UIBoard::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventRedrawAll) {
        RedrawAll();
        return 1;
    }
    // Each child is offered the event in turn (a copy: a handler may switch screens).
    const bool pen = code >= kEventPenDown && code <= kEventPenMove;
    const std::vector<UIBase*> children = m_children;
    for (UIBase* child : children) {
        const Rect r = child->GetRect();
        if (child->HandleEvent(code, pen ? p1 - r.x : p1, pen ? p2 - r.y : p2, tick))
            break;
    }
    return 1;
}

void UIBoard::AddChild(int32_t x, int32_t y, UIBase* child, int, int removeFirst)
{
    if (!child)
        return;
    if (removeFirst)
        RemoveChild(child, 0, 0);
    m_children.push_back(child);
    child->SetParent(this);
    child->SetPosition(x, y);
    child->SetScreen(GetScreen());
}

void UIBoard::RemoveChild(UIBase* child, int, int)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void UIBoard::ClearChildren()
{
    m_children.clear();
}

void UIBoard::RedrawAll()
{
    UIBoard* root = this;
    while (root->GetParent())
        root = root->GetParent();
    root->Draw(root->GetScreen(), 0, 0);
    AppController::Instance().FlushAll();
}
