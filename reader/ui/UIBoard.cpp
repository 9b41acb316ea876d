/*
 * Keeps child controls in a vector whose order is the paint, hit-test and focus order, along with
 * indices for the focused, modal and saved-focus children. Adding, removing and replacing children
 * keeps the parent, origin and screen pointers and those indices in step. Repaint requests travel
 * up through parents to the root, which repaints its children into the back buffer and flushes
 * that area. Events go to the modal child if there is one; otherwise pen events are hit-tested and
 * keys go to the focused child, then to focus movement. The root is one static board made lazily,
 * and a change to its children posts one whole-screen redraw, which HandleEvent clears when it
 * receives it.
 */
#include "UIBoard.h"

#include "AppController.h"
#include "MainWindow.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"

#include <memory>

namespace {

// A function-local static, so the root exists only after the first GetRoot; ResetRootForTests
// frees it.
std::unique_ptr<UIBoard>& RootHolder()
{
    static std::unique_ptr<UIBoard> holder;
    return holder;
}

// A repaint of the whole screen is on its way.
bool g_rootRepaintPosted = false;

// The root's content changed (a screen came or went): the whole screen is repainted once
// the event that changed it has returned, whoever showed the new screen, so no picture of
// the old one stays up until the next input.
void PostRootRepaint(const UIBoard* board)
{
    // Only the root posts, and only once until HandleEvent receives kEventRedrawAll and clears the
    // flag.
    if (board != RootHolder().get() || g_rootRepaintPosted)
        return;
    // Only a repaint really on its way holds the next ones back.
    g_rootRepaintPosted = PostUiMessage(kEventRedrawAll, 0, 0) != 0;
}

bool IsPenEvent(uint32_t code)
{
    // This relies on the pen codes being contiguous from kEventPenDown to kEventPenMove.
    return code >= kEventPenDown && code <= kEventPenMove;
}

// Pen positions relative to the control; edges count as inside.
bool Contains(const UIBase* child, int32_t x, int32_t y)
{
    // The point is compared against the child's rectangle as it is placed on the board.
    return HitTestRect(x, y, child->GetRect()) != 0;
}

// Right of or below the control: such a pen event does not concern it.
bool BeyondSize(const UIBase* child, int32_t x, int32_t y)
{
    const Rect r = child->GetRect();
    // Take a child at (10, 10) sized 20x20. A pen at (31, 15) gives 21 > 20, so it is beyond. A
    // pen at (5, 5) gives -5, which is not beyond, so points left of or above the child still
    // concern it.
    return x - r.x > r.w || y - r.y > r.h;
}

}  // namespace

UIBoard::UIBoard() : UIBase(0)
{
    // This is the board used as the root; its size and surface are set by GetRoot.
    m_children.reserve(m_capacity);
}

UIBoard::UIBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t background, uint8_t upHold)
    : UIBase(id), m_background(background), m_width(w), m_height(h), m_upHold(upHold)
{
    m_children.reserve(m_capacity);
    SetSize(w, h);
}

UIBoard::~UIBoard() = default;

UIBoard* UIBoard::GetRoot()
{
    std::unique_ptr<UIBoard>& holder = RootHolder();
    if (!holder) {
        // The size comes from the application's screen size and the surface is its back buffer.
        // SetScreen passes the surface on to any children added later through AddChild.
        holder = std::make_unique<UIBoard>();
        AppController& app = AppController::Instance();
        uint16_t w = 0, h = 0;
        app.GetScreenSize(&w, &h);
        holder->SetSize(w, h);
        holder->SetScreen(app.GetBackBuffer());
        // Without a focused root nothing on the screen could ever take the focus.
        holder->SetFocusedFlag(1);
    }
    return holder.get();
}

void UIBoard::ResetRootForTests()
{
    RootHolder().reset();
    // Clearing the flag lets the next root post its own redraw.
    g_rootRepaintPosted = false;
}

int UIBoard::IndexOf(const UIBase* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i] == child)
            return int(i);
    return -1;
}

int UIBoard::FirstShownEnabled() const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->IsEnabled() && m_children[i]->IsVisible())
            return int(i);
    return -1;
}

int UIBoard::IsFocusable(int index) const
{
    // There is no bounds check; callers pass indices inside the vector.
    const UIBase* child = m_children[index];
    return child->IsEnabled() && child->IsVisible() && child->IsTabStop();
}

UIBase* UIBoard::GetFocusedChild() const
{
    // An index of -1, or one left past the end, gives null.
    return IsValidIndex(m_focusIndex) ? m_children[m_focusIndex] : nullptr;
}

void UIBoard::SetOrigin(int32_t x, int32_t y)
{
    UIBase::SetOrigin(x, y);
    const Rect r = GetRect();
    // Each child gets this board's rectangle corner as its origin, not the x and y passed in.
    for (UIBase* child : m_children)
        child->SetOrigin(r.x, r.y);
}

void UIBoard::SetScreen(KVScreenImage* surface)
{
    UIBase::SetScreen(surface);
    // Nested boards pass the surface further down, so it reaches every descendant.
    for (UIBase* child : m_children)
        child->SetScreen(surface);
}

void UIBoard::AddChild(int32_t x, int32_t y, UIBase* child, int repaint, int removeFirst)
{
    if (!child)
        return;
    // With removeFirst, a child already present is removed (repainting its area) and appended
    // again, so it ends up last and painted on top. Without it, the same pointer gets a second
    // entry.
    if (removeFirst && IndexOf(child) >= 0)
        RemoveChild(child, 1, 1);
    // Capacity grows in steps of kCapacityStep: ten children fit, and the eleventh raises the
    // reservation to twenty.
    if (m_children.size() == m_capacity) {
        m_capacity += kCapacityStep;
        m_children.reserve(m_capacity);
    }
    m_children.push_back(child);
    child->SetParent(this);
    child->SetPosition(x, y);
    const Rect r = GetRect();
    child->SetOrigin(r.x, r.y);
    child->SetScreen(GetScreen());
    // A focused board with no focused child gives the focus to its first shown, enabled child,
    // which need not be the one just added.
    if (!IsValidIndex(m_focusIndex) && IsFocused()) {
        const int first = FirstShownEnabled();
        if (first >= 0) {
            m_focusIndex = int16_t(first);
            m_children[first]->SetFocus(1);
        }
    }
    // Only a board with a surface asks the new child to repaint.
    if (GetScreen() && repaint)
        child->Invalidate();
    PostRootRepaint(this);
}

void UIBoard::AddModalChild(int32_t x, int32_t y, UIBase* child)
{
    AddChild(x, y, child, 1, 0);
    // For a null child, AddChild did nothing, so no modal state is set.
    if (!child)
        return;
    m_savedFocusIndex = m_focusIndex;
    // The modal child is the one just appended. EndModal restores the saved focus index.
    m_focusIndex = m_modalIndex = int16_t(m_children.size() - 1);
}

void UIBoard::RemoveChild(UIBase* child, int repaintBoard, int repaintArea)
{
    const int index = IndexOf(child);
    if (index < 0)
        return;
    // This keeps the modal index on the same child after the erase. For example, with the modal
    // child at 3, removing index 1 moves it to 2.
    if (m_modalIndex == index)
        m_modalIndex = -1;
    else if (index < m_modalIndex)
        --m_modalIndex;
    m_children.erase(m_children.begin() + index);
    // Off the board the child answers no parent and has no screen: "is it shown" is asked
    // through its parent, and a board without both would paint itself as the root.
    child->SetParent(nullptr);
    child->SetScreen(nullptr);
    // When the focus index now falls past the end, it moves to the last shown, enabled child. If
    // there is none, the index is left as it is. For example, with three children and the focus at
    // 2, one removal makes 2 ≥ 2, so the search starts from 1.
    if (m_focusIndex >= int(m_children.size())) {
        for (int i = int(m_children.size()) - 1; i >= 0; --i) {
            if (m_children[i]->IsEnabled() && m_children[i]->IsVisible()) {
                m_focusIndex = int16_t(i);
                break;
            }
        }
    }
    // repaintArea wins over repaintBoard. The area is the removed child's rectangle in board
    // coordinates.
    if (repaintArea) {
        const Rect r = child->GetRect();
        InvalidateRect(r.x, r.y, r.w, r.h);
    } else if (repaintBoard) {
        Invalidate();
    }
}

UIBase* UIBoard::ReplaceChild(UIBase* oldChild, UIBase* newChild)
{
    if (!oldChild || !newChild)
        return nullptr;
    const int index = IndexOf(oldChild);
    if (index < 0)
        return nullptr;
    // The new child takes over the old one's index, so the focus and modal indices now refer to
    // it. Only the parent and position are passed on here.
    const Rect r = oldChild->GetRect();
    m_children[index] = newChild;
    newChild->SetParent(this);
    newChild->SetPosition(r.x, r.y);
    oldChild->SetParent(nullptr);
    return oldChild;
}

void UIBoard::ClearChildren()
{
    // The root redraw is posted only when something is actually removed.
    if (!m_children.empty())
        PostRootRepaint(this);
    m_children.clear();
    m_focusIndex = -1;
    m_modalIndex = -1;
}

UIBase* UIBoard::FindChild(uint32_t id) const
{
    for (UIBase* child : m_children)
        if (child->GetId() == id)
            return child;
    return nullptr;
}

UIBase* UIBoard::SetFocusedChild(UIBase* child, int notify)
{
    UIBase* previous = GetFocusedChild();
    // Asking for the child that is already focused changes nothing.
    if (previous && previous == child)
        return previous;
    if (previous) {
        if (notify)
            previous->SetFocus(0);
        // With notify zero, only the index moves and no focus hooks or notifications run.
        m_focusIndex = -1;
    }
    // A child not on this board leaves the board with no focused child; the previous one is still
    // answered.
    const int index = IndexOf(child);
    if (index >= 0) {
        m_focusIndex = int16_t(index);
        if (notify)
            child->SetFocus(1);
    }
    return previous;
}

void UIBoard::SetFocusIndex(int index)
{
    // An out-of-range or disabled index is ignored; no focus hooks run either way.
    if (IsValidIndex(index) && m_children[index]->IsEnabled())
        m_focusIndex = int16_t(index);
}

void UIBoard::MoveFocus(int index)
{
    UIBase* old = GetFocusedChild();
    // The index changes before the hooks run, so a hook that asks the board for its focused child
    // already sees the new one.
    m_focusIndex = int16_t(index);
    if (old)
        old->SetFocus(0);
    m_children[index]->SetFocus(1);
}

int UIBoard::FocusPrevious()
{
    // The search goes backward with no wrap; from index 0 or -1 the loop does not run.
    for (int i = m_focusIndex - 1; i >= 0; --i) {
        if (IsFocusable(i)) {
            MoveFocus(i);
            return i;
        }
    }
    return -1;
}

int UIBoard::FocusNext()
{
    // From -1 the search starts at child 0. It goes forward with no wrap.
    if (m_focusIndex < -1)
        return -1;
    for (int i = m_focusIndex + 1; i < int(m_children.size()); ++i) {
        if (IsFocusable(i)) {
            MoveFocus(i);
            return i;
        }
    }
    return -1;
}

void UIBoard::BeginModal(UIBase* child)
{
    const int index = IndexOf(child);
    if (index < 0)
        return;
    // Unlike AddModalChild, the child must already be on the board.
    m_savedFocusIndex = m_focusIndex;
    m_modalIndex = m_focusIndex = int16_t(index);
}

void UIBoard::EndModal()
{
    // The saved index is restored without calling SetFocus on either child.
    m_modalIndex = -1;
    m_focusIndex = m_savedFocusIndex;
}

void UIBoard::OnFocusChanged(int focused)
{
    // A board passes its own focus change to its focused child. On losing focus it also sets that
    // child's remembered flag through SetState(1).
    if (UIBase* child = GetFocusedChild()) {
        child->SetFocus(focused);
        if (!focused)
            child->SetState(1);
        return;
    }
    if (!focused)
        return;
    // Gaining focus with no focused child picks the first shown, enabled child.
    const int first = FirstShownEnabled();
    if (first >= 0) {
        m_focusIndex = int16_t(first);
        m_children[first]->SetFocus(1);
    }
}

namespace {

// The painter of a child of the board: moved to its corner and cut to what it paints.
Painter ChildPainter(const Painter& board, const UIBase& child)
{
    return board.Into(child.GetRect(), child.PaintArea());
}

// What a child paints, in the board's coordinates: its rectangle and what it draws past it.
Rect PaintedOnBoard(const UIBase& child)
{
    const Rect r = child.GetRect();
    const Rect paints = child.PaintArea();
    // For example, a child at (50, 10) painting (-4, 0, 60, 20) covers (46, 10, 60, 20) on the
    // board.
    return Rect{paints.x + r.x, paints.y + r.y, paints.w, paints.h};
}

}  // namespace

Rect UIBoard::PaintArea() const
{
    // Child boards report their own children's overhang, so the area covers the whole visible
    // subtree.
    Rect area = UIBase::PaintArea();
    for (const UIBase* child : m_children)
        if (child->IsVisible())
            area = UniteRects(area, PaintedOnBoard(*child));
    return area;
}

void UIBoard::Draw(const Painter& painter)
{
    const Rect r = GetRect();
    // Black stands for "no fill".
    if (m_background & 0xFFFFFF)
        painter.FillRect(Rect{0, 0, r.w, r.h}, m_background & 0xFFFFFF);
    for (size_t i = 0; i < m_children.size(); ++i) {
        UIBase* child = m_children[i];
        // The modal child is skipped here and drawn last so it lies over its siblings. It is drawn
        // even when hidden.
        if (int(i) != m_modalIndex && child->IsVisible())
            child->Draw(ChildPainter(painter, *child));
    }
    if (IsValidIndex(m_modalIndex)) {
        UIBase* modal = m_children[m_modalIndex];
        modal->Draw(ChildPainter(painter, *modal));
    }
}

void UIBoard::PaintChildren(const Painter& painter)
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        UIBase* child = m_children[i];
        // A repaint of only what a child draws past its rectangle repaints that child too.
        if (int(i) != m_modalIndex && child->IsVisible() && RectsOverlap(PaintedOnBoard(*child), painter.Clip()))
            child->PaintRect(ChildPainter(painter, *child));
    }
    if (IsValidIndex(m_modalIndex)) {
        UIBase* modal = m_children[m_modalIndex];
        // The modal child repaints for every request, whatever its visibility or overlap.
        modal->PaintRect(ChildPainter(painter, *modal));
    }
}

void UIBoard::PaintRect(const Painter& painter)
{
    PaintChildren(painter);
}

void UIBoard::InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Offsets add up on the way to the root. A board at (20, 30) asking for (5, 5, 10, 10) makes
    // its parent repaint (25, 35, 10, 10).
    if (UIBoard* parent = GetParent()) {
        const Rect r = GetRect();
        parent->InvalidateRect(x + r.x, y + r.y, w, h);
        return;
    }
    KVScreenImage* surface = GetScreen();
    if (!surface)
        return;
    // The root fills no background: what lies under no child keeps its pixels.
    PaintChildren(Painter(*surface, LayoutPoint{}, Rect{x, y, w, h}));
    AppController::Instance().FlushRect(x, y, w, h);
}

void UIBoard::RedrawAll()
{
    // RedrawAll may be called on any board; it climbs to the topmost one and draws that whole
    // board, background included.
    UIBoard* root = this;
    while (root->GetParent())
        root = root->GetParent();
    if (KVScreenImage* surface = root->GetScreen())
        root->Draw(root->WholePainter(*surface));
    // The flush happens even when the root has no surface.
    AppController::Instance().FlushAll();
}

int UIBoard::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventRedrawAll) {
        // The flag is cleared before the redraw, so a change made during it can post a new one.
        if (this == RootHolder().get())
            g_rootRepaintPosted = false;
        RedrawAll();
        return 1;
    }
    // While a modal child exists, it receives every event, redraws excepted.
    if (IsValidIndex(m_modalIndex))
        return HandleModalEvent(code, p1, p2, tick);
    if (code == kEventPenDown)
        return HandlePenDown(p1, p2, tick);
    if (IsPenEvent(code))
        return HandlePen(code, p1, p2, tick);
    if (code == kEventKeyUp)
        return HandleKeyUp(p1, p2, tick);
    UIBase* focused = GetFocusedChild();
    // Other events go to the focused child with their values unchanged.
    return focused ? focused->HandleEvent(code, p1, p2, tick) : 0;
}

int UIBoard::HandleModalEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    UIBase* modal = m_children[m_modalIndex];
    const Rect r = modal->GetRect();
    // Non-pen events pass through as they are. Pen events right of or below the modal child are
    // dropped, and the child's answer is ignored.
    if (!IsPenEvent(code))
        modal->HandleEvent(code, p1, p2, tick);
    else if (!BeyondSize(modal, p1, p2))
        modal->HandleEvent(code, p1 - r.x, p2 - r.y, tick);
    // Nothing under a modal child may see the event.
    return 1;
}

int UIBoard::HandlePenDown(int32_t p1, int32_t p2, uint32_t tick)
{
    UIBase* focused = GetFocusedChild();
    // The focused child gets the tap first, even when a child earlier in the vector also lies
    // under the pen.
    if (focused && focused->IsEnabled() && focused->IsVisible() && Contains(focused, p1, p2)) {
        const Rect r = focused->GetRect();
        return focused->HandleEvent(kEventPenDown, p1 - r.x, p2 - r.y, tick);
    }
    // Hit-testing does not look at visibility: an enabled hidden child still takes a tap.
    for (size_t i = 0; i < m_children.size(); ++i) {
        UIBase* child = m_children[i];
        if (!child->IsEnabled() || !Contains(child, p1, p2))
            continue;
        // Children with pen-and-soft-keys take the tap without taking the focus.
        if (!child->HasPenAndSoftKeys() && child != focused)
            MoveFocus(int(i));
        const Rect r = child->GetRect();
        return child->HandleEvent(kEventPenDown, p1 - r.x, p2 - r.y, tick);
    }
    // With no enabled child under the pen, HandlePen may still hand the tap to a pen-and-soft-keys
    // child or the focused child.
    return HandlePen(kEventPenDown, p1, p2, tick);
}

int UIBoard::HandlePen(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    for (UIBase* child : m_children) {
        // The first matching child in insertion order takes the event.
        if (child->HasPenAndSoftKeys() && child->IsEnabled() && Contains(child, p1, p2)) {
            const Rect r = child->GetRect();
            return child->HandleEvent(code, p1 - r.x, p2 - r.y, tick);
        }
    }
    UIBase* focused = GetFocusedChild();
    // The focused child gets pen events unless they are right of or below it. Positions left of or
    // above it arrive negative.
    if (!focused || BeyondSize(focused, p1, p2))
        return 0;
    const Rect r = focused->GetRect();
    return focused->HandleEvent(code, p1 - r.x, p2 - r.y, tick);
}

int UIBoard::HandleKeyUp(int32_t key, int32_t p2, uint32_t tick)
{
    if (key == int32_t(kKeySoftLeft) || key == int32_t(kKeySoftRight)) {
        // A copy: a child that takes the key may change this board's children.
        const std::vector<UIBase*> children = m_children;
        for (UIBase* child : children)
            if (child->HasPenAndSoftKeys() && child->HandleEvent(kEventKeyUp, key, p2, tick))
                return 1;
    }
    UIBase* focused = GetFocusedChild();
    // The first enabled child takes the focus, visible or not. If no child is enabled, nothing
    // changes.
    if (!focused || !focused->IsEnabled()) {
        // The first key only brings the focus back; the key itself is lost.
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->IsEnabled()) {
                m_focusIndex = int16_t(i);
                m_children[i]->SetFocus(1);
                break;
            }
        }
        return 0;
    }
    if (focused->HandleEvent(kEventKeyUp, key, p2, tick))
        return 1;
    // The child may have rearranged the board while it had the key.
    if (GetFocusedChild() != focused)
        return 0;
    int moved = -1;
    // Key 0 never matches, so a child whose focus keys are unset never moves the focus.
    if (key != 0 && key == focused->GetPrevFocusKey())
        moved = FocusPrevious();
    else if (key != 0 && key == focused->GetNextFocusKey())
        moved = FocusNext();
    if (moved >= 0)
        return 1;
    return HandleUpHold(key);
}

int UIBoard::HandleUpHold(int32_t key) const
{
    // With upHold set to 1, Up is consumed while the focus is not on the first shown, enabled
    // child. For example, a focus index of 2 with the first at 0 answers 1; a focus index of 0
    // answers 0.
    if (m_upHold != 1 || key != int32_t(kKeyUp))
        return 0;
    return m_focusIndex != FirstShownEnabled() ? 1 : 0;
}
