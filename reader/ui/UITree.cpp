/*
 * Implements a tree control that rebuilds its visible rows on demand: ListRows flattens the
 * top-level nodes and the children of every expanded node. The current row is found by following
 * each node's cursor down from a hidden root. Keys (KeyUp, KeyDown, Activate) and taps (Tap,
 * through LeadPathTo) only move cursors and toggle expansion, and HandleEvent then invalidates.
 * Draw recomputes the rows and the current path each time, fills the current path, tints and
 * outlines the current top-level branch, and stops at the first row that would pass the bottom.
 * With oneBranch set, leaving a top-level node by key collapses it.
 */
#include "UITree.h"

#include "ControlPaint.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "UINotifyCodes.h"

#include <algorithm>

UITree::UITree(uint32_t id, int32_t w, int32_t h, uint8_t oneBranch)
    : UIBase(id), m_root(std::make_unique<TreeNode>(0, nullptr, 0, 0)), m_oneBranch(oneBranch)
{
    SetSize(w, h);
}

UITree::~UITree() = default;

void UITree::SetColours(uint32_t ordinaryText, uint32_t focusOutline, uint32_t currentText, uint32_t currentFill,
                        uint32_t unfocusedFill, uint32_t radius)
{
    m_ordinaryText = ordinaryText;
    m_focusOutline = focusOutline;
    m_currentText = currentText;
    m_currentFill = currentFill;
    // The unfocused fill is kept as the branch fill, used by DrawRow only while the tree lacks
    // focus and IsRemembered holds.
    m_branchFill = unfocusedFill;
    m_radius = radius;
}

void UITree::SetRowMetrics(uint8_t height, uint8_t gap)
{
    m_rowHeight = height;
    m_rowGap = gap;
}

void UITree::SetNodeIcons(const ImageCell* expanded, const ImageCell* expandedMask, const ImageCell* collapsed,
                          const ImageCell* collapsedMask)
{
    m_expandedIcon = expanded;
    m_expandedMask = expandedMask;
    m_collapsedIcon = collapsed;
    m_collapsedMask = collapsedMask;
}

void UITree::SetCurrentIndex(int index)
{
    m_root->SetCursor(index);
}

TreeNode* UITree::CurrentChildOf(const TreeNode* node)
{
    return node ? node->GetCurrentChild() : nullptr;
}

std::vector<const TreeNode*> UITree::CurrentPath() const
{
    std::vector<const TreeNode*> path;
    const TreeNode* node = CurrentChildOf(m_root.get());
    while (node) {
        path.push_back(node);
        // A collapsed node hides its children: it is the current row whatever its cursor.
        node = IsOpenBranch(node) ? CurrentChildOf(node) : nullptr;
    }
    return path;
}

TreeNode* UITree::GetCurrentNode() const
{
    const std::vector<const TreeNode*> path = CurrentPath();
    // The path holds const pointers, but every node is owned through m_root, so handing one back
    // as mutable stays inside the tree.
    return path.empty() ? nullptr : const_cast<TreeNode*>(path.back());
}

void UITree::NotifyNode(uint32_t code, const TreeNode* node)
{
    // Notification values are 32 bits wide: the node travels as its id.
    Notify(code, GetId(), node ? node->GetId() : 0, 0);
}

void UITree::OnFocusChanged(int focused)
{
    if (focused && !CurrentChildOf(m_root.get()))
        m_root->SetCursor(0);
    UIBase::OnFocusChanged(focused);
}

TreeNode* UITree::CurrentTop()
{
    if (!m_root->GetChildCount())
        return nullptr;
    if (!CurrentChildOf(m_root.get()))
        m_root->SetCursor(0);
    return CurrentChildOf(m_root.get());
}

// ---- keys ---------------------------------------------------------------------------------

int UITree::MoveUpInside(TreeNode* node)
{
    // Recursing first makes Up move at the deepest open level. This returns 0 only for a collapsed
    // node or one whose cursor is already -1, leaving the move to the level above. From child 0,
    // MovePrev leaves no current child, so the notification names the node itself.
    if (!IsOpenBranch(node) || !CurrentChildOf(node))
        return 0;
    if (MoveUpInside(CurrentChildOf(node)))
        return 1;
    node->MovePrev();
    TreeNode* current = CurrentChildOf(node);
    NotifyNode(kNotifyTreeMoved, current ? current : node);
    return 1;
}

int UITree::MoveDownInside(TreeNode* node)
{
    // Recursing first moves at the deepest open level. When this node's MoveNext fails at its last
    // child, 0 lets the level above advance.
    if (!IsOpenBranch(node))
        return 0;
    if (TreeNode* child = CurrentChildOf(node); child && MoveDownInside(child))
        return 1;
    if (!node->MoveNext())
        return 0;
    NotifyNode(kNotifyTreeMoved, CurrentChildOf(node));
    return 1;
}

int UITree::KeyUp(TreeNode* top)
{
    if (IsOpenBranch(top)) {
        // Without oneBranch, Up at an open top node that is itself current is consumed in place.
        // With it, Up moves to the previous top node and closes this one.
        if (MoveUpInside(top) || !m_oneBranch)
            return 1;
        if (m_root->GetCursor() <= 0)
            return 0;
        m_root->MovePrev();
        top->SetExpanded(0);
        NotifyNode(kNotifyTreeMoved, CurrentChildOf(m_root.get()));
        return 1;
    }
    // Up on the first collapsed top node is reported as TopUp and left unconsumed, so the screen
    // may act on it.
    if (m_root->GetCursor() == 0) {
        NotifyNode(kNotifyTreeTopUp, top);
        return 0;
    }
    m_root->MovePrev();
    NotifyNode(kNotifyTreeMoved, CurrentChildOf(m_root.get()));
    return 1;
}

int UITree::KeyDown(TreeNode* top)
{
    // Computed before any move. The unsigned cast makes a cursor of -1 count as before index 0:
    // 0xFFFFFFFF + 1 wraps to 0.
    const bool hasNext = uint32_t(m_root->GetCursor()) + 1 < m_root->GetChildCount();
    if (IsOpenBranch(top)) {
        if (MoveDownInside(top))
            return 1;
        // At the bottom of an open branch, the key is consumed even when nothing moves. Only a
        // collapsed last top node reports BottomDown.
        if (m_oneBranch && hasNext) {
            top->SetExpanded(0);
            m_root->MoveNext();
            NotifyNode(kNotifyTreeMoved, CurrentChildOf(m_root.get()));
        }
        return 1;
    }
    if (!hasNext) {
        NotifyNode(kNotifyTreeBottomDown, top);
        return 0;
    }
    m_root->MoveNext();
    NotifyNode(kNotifyTreeMoved, CurrentChildOf(m_root.get()));
    return 1;
}

void UITree::Activate()
{
    TreeNode* node = CurrentChildOf(m_root.get());
    // Follows the cursors down through expanded nodes to the current row.
    while (node && node->IsExpanded()) {
        if (!node->GetChildCount()) {
            NotifyNode(kNotifyTreeLeaf, node);
            return;
        }
        TreeNode* child = CurrentChildOf(node);
        if (!child) {
            // The open node itself is the current row: Enter closes it.
            Notify(kNotifyTreeRowsRemoved, 0, 0, 0);
            NotifyNode(kNotifyTreeCollapsed, node);
            node->SetExpanded(0);
            return;
        }
        node = child;
    }
    if (!node)
        return;
    if (!node->GetChildCount()) {
        NotifyNode(kNotifyTreeLeaf, node);
        Notify(kNotifyTreeRowsAdded, 0, 0, 0);
        return;
    }
    // Expanded is sent before the node opens, and RowsAdded after, once the new rows exist.
    NotifyNode(kNotifyTreeExpanded, node);
    node->SetExpanded(1);
    Notify(kNotifyTreeRowsAdded, 0, 0, 0);
}

// ---- pen ----------------------------------------------------------------------------------

void UITree::ListRows(TreeNode* node, int parentRow, uint32_t depth, std::vector<Row>* rows) const
{
    // Rows come in pre-order, so each node's descendants follow it directly. parentRow is the
    // parent's place in the vector, size - 1 just after its push.
    for (uint32_t i = 0; i < node->GetChildCount(); ++i) {
        TreeNode* child = node->GetChild(i);
        rows->push_back(Row{child, node, i, depth, parentRow});
        if (child->IsExpanded())
            ListRows(child, int(rows->size()) - 1, depth + 1, rows);
    }
}

void UITree::ClearCursor(TreeNode* node)
{
    // Steps the cursor back to -1, so the tapped node itself, not one of its children, is current.
    while (node->GetCursor() >= 0)
        node->MovePrev();
}

void UITree::LeadPathTo(const std::vector<Row>& rows, size_t slot)
{
    ClearCursor(rows[slot].node);
    // Climbs the parentRow links, setting each parent's cursor to the row's index in it. The
    // top-level row sets the root's cursor, and its parentRow of -1 ends the loop.
    for (int r = int(slot); r >= 0; r = rows[size_t(r)].parentRow)
        rows[size_t(r)].parent->SetCursor(int32_t(rows[size_t(r)].index));
}

int UITree::Tap(int32_t y)
{
    // Rows begin half a gap below the top; a tap above that does nothing.
    const int32_t halfGap = m_rowGap / 2;
    if (y < halfGap)
        return 0;
    std::vector<Row> rows;
    ListRows(m_root.get(), -1, 0, &rows);
    // With the defaults, halfGap is 7 / 2 = 3 and the pitch is 12 + 7 = 19, so y = 45 gives slot
    // (45 - 3) / 19 = 2.
    const size_t slot = size_t((y - halfGap) / RowPitch());
    if (slot >= rows.size())
        return 0;
    TreeNode* node = rows[slot].node;
    TreeNode* previousTop = CurrentChildOf(m_root.get());
    // The whole path leads to the tapped row, so that it is the current one.
    LeadPathTo(rows, slot);
    // A tap under another top-level node closes the one it leaves, whatever oneBranch holds.
    if (previousTop && previousTop != CurrentChildOf(m_root.get()))
        previousTop->SetExpanded(0);
    // A tap in a row's gap only selects it. Only the text band toggles it. For slot 2 the band is
    // 3 + 38 + 3 = 44, covering y 44 to 55, so y = 45 acts.
    const int32_t band = halfGap + int32_t(slot) * RowPitch() + halfGap;
    if (y < band || y >= band + m_rowHeight)
        return 1;
    if (!node->GetChildCount()) {
        NotifyNode(kNotifyTreeLeaf, node);
    } else if (!node->IsExpanded()) {
        node->SetExpanded(1);
        Notify(kNotifyTreeRowsAdded, 0, 0, 0);
        Invalidate();
        NotifyNode(kNotifyTreeExpanded, node);
    } else {
        Notify(kNotifyTreeRowsRemoved, 0, 0, 0);
        node->SetExpanded(0);
        Invalidate();
        NotifyNode(kNotifyTreeCollapsed, node);
    }
    return 1;
}

int UITree::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t)
{
    TreeNode* top = CurrentTop();
    // CurrentTop also makes a top node current as it checks. An empty tree consumes nothing, and
    // only key-up and pen-up events are handled.
    if (!top || (code != kEventKeyUp && code != kEventPenUp))
        return 0;
    int consumed = 0;
    if (code == kEventPenUp) {
        consumed = Tap(p2);
    } else if (p1 == int32_t(kKeyUp)) {
        consumed = KeyUp(top);
    } else if (p1 == int32_t(kKeyDown)) {
        consumed = KeyDown(top);
    } else if (p1 == int32_t(kKeyEnter)) {
        Activate();
        consumed = 1;
    }
    // The tree repaints after each handled event, even one it does not consume.
    Invalidate();
    return consumed;
}

// ---- drawing ------------------------------------------------------------------------------

void UITree::DrawRow(const Painter& painter, const Row& row, int32_t top, bool onPath, bool inBranch) const
{
    const Rect r = GetRect();
    // The fill covers the whole pitch, inset one pixel at each side.
    const Rect slot{1, top, r.w - 2, RowPitch()};
    const bool focused = IsFocused() != 0;
    uint32_t fill = 0;
    // The path is filled only while focused. Unfocused, rows of the current branch take the branch
    // fill if IsRemembered.
    if (focused && onPath)
        fill = m_currentFill;
    else if (!focused && inBranch && IsRemembered())
        fill = m_branchFill;
    if (!IsNoColour(fill))
        painter.FillRect(slot, fill);
    const int32_t indent = Indent(row.depth);
    const int32_t band = top + m_rowGap / 2;
    if (row.node->GetChildCount()) {
        const bool open = row.node->IsExpanded() != 0;
        const ImageCell* icon = open ? m_expandedIcon : m_collapsedIcon;
        // The icon is centred in the text band: a 12-pixel row with an 8-pixel icon puts it 2
        // pixels down.
        DrawCellAt(painter, icon, open ? m_expandedMask : m_collapsedMask, indent,
                   band + (int32_t(m_rowHeight) - CellHeight(icon)) / 2);
    }
    const TextStyle style = NameStyle(focused && onPath);
    int32_t width = 0;
    const LayoutPoint at = NameAt(row, top, &width);
    // A name too long for its row ends with the cut mark: cut silently it would read as whole.
    DrawTextCut(painter, &style, row.node->GetName(), at, width, painter.SurfaceArea());
}

TextStyle UITree::NameStyle(bool current) const
{
    // The text size equals the row height, and the colour is the only difference between current
    // and ordinary rows.
    return StyleInColour(TextStyle{m_rowHeight, 0, 0, 0, 0, 0}, current ? m_currentText : m_ordinaryText);
}

LayoutPoint UITree::NameAt(const Row& row, int32_t top, int32_t* width) const
{
    // The name starts one indent step right of the icon column. At depth 1 with the defaults, that
    // is 5 + 8 + 8 = 21.
    const LayoutPoint at{Indent(row.depth) + int32_t(m_indentStep), top + m_rowGap / 2};
    // The row's fill ends one pixel inside the tree's right edge.
    *width = std::max<int32_t>(GetRect().w - 1 - at.x, 0);
    return at;
}

int UITree::GetShownRowCount() const
{
    std::vector<Row> rows;
    ListRows(m_root.get(), -1, 0, &rows);
    // As the drawing goes: a row that would reach below the tree is not shown.
    const int32_t room = GetRect().h - m_rowGap / 2;
    // At a height of 100, room is 97 and 97 / 19 gives 5 rows. Draw matches: rows at 3, 22, 41, 60
    // and 79 fit, and one at 98 would end at 117.
    const int fit = room > 0 ? int(room / RowPitch()) : 0;
    return std::min<int>(fit, int(rows.size()));
}

const char16_t* UITree::GetRowName(int row) const
{
    std::vector<Row> rows;
    ListRows(m_root.get(), -1, 0, &rows);
    // Rows that exist below the shown ones still answer NULL.
    return row >= 0 && row < GetShownRowCount() ? rows[size_t(row)].node->GetName() : nullptr;
}

std::u16string UITree::ShownText(int row) const
{
    std::vector<Row> rows;
    ListRows(m_root.get(), -1, 0, &rows);
    const char16_t* name = GetRowName(row);
    if (!name)
        return {};
    // The 1 by 1 image serves only as a surface for CutWithMark to measure on. Since styles differ
    // only in colour, the non-current style cuts as either would.
    KVScreenImage measure(1, 1);
    int32_t width = 0;
    NameAt(rows[size_t(row)], 0, &width);
    const TextStyle style = NameStyle(false);
    return CutWithMark(measure, &style, name, width);
}

void UITree::Draw(const Painter& painter)
{
    const Rect r = GetRect();
    const int32_t bottom = r.h;
    std::vector<Row> rows;
    ListRows(m_root.get(), -1, 0, &rows);
    const std::vector<const TreeNode*> path = CurrentPath();
    const int currentTop = m_root->GetCursor();
    int32_t top = m_rowGap / 2;
    int32_t branchTop = -1, branchBottom = -1;
    for (const Row& row : rows) {
        // A row that would reach below the tree ends the drawing.
        if (top + RowPitch() > bottom)
            break;
        // Every node on the path is filled, so the current row's ancestors show as current too.
        const bool onPath = std::find(path.begin(), path.end(), row.node) != path.end();
        const int topIndex = row.depth == 0 ? int(row.index) : TopIndexOf(rows, row);
        const bool inBranch = topIndex == currentTop;
        DrawRow(painter, row, top, onPath, inBranch);
        if (inBranch) {
            branchTop = branchTop < 0 ? top : branchTop;
            // Pre-order keeps a top node's visible rows contiguous, so one span from the first to
            // the last branch row holds them all.
            branchBottom = top + RowPitch();
        }
        top += RowPitch();
    }
    if (IsFocused() && branchTop >= 0 && !IsNoColour(m_focusOutline))
        painter.DrawRoundRect(Rect{1, branchTop, r.w - 2, branchBottom - branchTop}, int32_t(m_radius),
                              int32_t(m_radius), m_focusOutline);
}

// Climbs parentRow links to the depth-0 row and answers its index among the root's children.
int UITree::TopIndexOf(const std::vector<Row>& rows, const Row& row)
{
    const Row* r = &row;
    while (r->parentRow >= 0)
        r = &rows[size_t(r->parentRow)];
    return int(r->index);
}
