// Tree of TreeNodes shown as indented text rows: the top-level nodes and, under every
// expanded node, its children. The current row is where the nodes' cursors lead from
// the root (a cursor of -1 makes its node itself current). Keys and taps move the
// cursors, expand and collapse nodes and activate leaves, each change reported with a
// notification whose value is the node's id.
#pragma once

#include "ImageCell.h"
#include "Rect.h"
#include "TextStyle.h"
#include "TreeNode.h"
#include "UIBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UITree : public UIBase {
public:
    UITree(uint32_t id, int32_t w, int32_t h, uint8_t oneBranch);
    ~UITree() override;

    // No clipped drawing: a repaint draws the whole control.
    void PaintRect(const Painter& painter) override { PaintRectByDraw(painter); }
    void Draw(const Painter& painter) override;
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void OnFocusChanged(int focused) override;

    // Screens add the top-level nodes (and theirs) to it; the tree owns them all.
    TreeNode* GetRootNode() const { return m_root.get(); }
    void SetColours(uint32_t ordinaryText, uint32_t focusOutline, uint32_t currentText, uint32_t currentFill,
                    uint32_t unfocusedFill, uint32_t radius);
    void SetRowMetrics(uint8_t height, uint8_t gap);
    void SetNodeIcons(const ImageCell* expanded, const ImageCell* expandedMask, const ImageCell* collapsed,
                      const ImageCell* collapsedMask);
    // The current top-level node, when the index is valid.
    void SetCurrentIndex(int index);
    // The node of the current row; NULL without top-level nodes.
    TreeNode* GetCurrentNode() const;
    // The rows the tree shows (as many as fit its height), counted from the top.
    int GetShownRowCount() const;
    // A shown row's node name; NULL past the shown rows.
    const char16_t* GetRowName(int row) const;
    // A shown row's name as the row shows it: whole, or cut with the cut mark at its end.
    std::u16string ShownText(int row) const;

private:
    struct Row {
        TreeNode* node;
        TreeNode* parent;
        uint32_t index;  // in the parent
        uint32_t depth;
        int parentRow;   // the parent's row, -1 for a top-level node
    };

    static TreeNode* CurrentChildOf(const TreeNode* node);
    static bool IsOpenBranch(const TreeNode* node) { return node->IsExpanded() && node->GetChildCount(); }
    // The rows in display order (every expanded node followed by its children's).
    void ListRows(TreeNode* node, int parentRow, uint32_t depth, std::vector<Row>* rows) const;
    static int TopIndexOf(const std::vector<Row>& rows, const Row& row);
    static void ClearCursor(TreeNode* node);
    // Sets the cursors from the root down so that the row at slot is current.
    static void LeadPathTo(const std::vector<Row>& rows, size_t slot);
    // Nodes from the current top-level node down to the current row.
    std::vector<const TreeNode*> CurrentPath() const;
    int32_t RowPitch() const { return int32_t(m_rowHeight) + int32_t(m_rowGap); }
    int32_t Indent(uint32_t depth) const { return kFirstIndent + int32_t(m_indentStep * depth); }
    void NotifyNode(uint32_t code, const TreeNode* node);
    // Makes sure a top-level node is current; NULL when there is none.
    TreeNode* CurrentTop();
    int MoveUpInside(TreeNode* node);
    int MoveDownInside(TreeNode* node);
    int KeyUp(TreeNode* top);
    int KeyDown(TreeNode* top);
    void Activate();
    int Tap(int32_t y);
    void DrawRow(const Painter& painter, const Row& row, int32_t top, bool onPath, bool inBranch) const;
    // Where a row's name starts (the row at top) and the width it may take: up to the row's
    // right edge.
    LayoutPoint NameAt(const Row& row, int32_t top, int32_t* width) const;
    TextStyle NameStyle(bool current) const;

    static constexpr int32_t kFirstIndent = 5;

    std::unique_ptr<TreeNode> m_root;
    uint8_t m_oneBranch;
    uint32_t m_focusOutline = 0;
    uint32_t m_ordinaryText = 0;
    uint32_t m_currentFill = 0;
    uint32_t m_currentText = 0;
    uint32_t m_branchFill = 0;
    uint32_t m_radius = 5;
    const ImageCell* m_expandedIcon = nullptr;
    const ImageCell* m_expandedMask = nullptr;
    const ImageCell* m_collapsedIcon = nullptr;
    const ImageCell* m_collapsedMask = nullptr;
    uint32_t m_indentStep = 8;
    uint8_t m_rowHeight = 12;
    uint8_t m_rowGap = 7;
};
