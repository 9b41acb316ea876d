// Node of a named tree (catalogs, channel groups); owns its children and its name.
#pragma once

#include "PtrList.h"

#include <cstdint>

// Copying is deleted because the destructor frees the name and the children, so two copies would
// free the same memory.
class TreeNode {
public:
    TreeNode(uint32_t id, const char16_t* name, uint32_t data, uint8_t flag);
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    virtual ~TreeNode();

    PtrList::Node* AddChild(TreeNode* child);
    void SetExpanded(uint32_t flag) { m_expanded = flag; }
    uint32_t IsExpanded() const { return m_expanded; }
    TreeNode* GetCurrentChild() const;
    int32_t GetCursor() const { return m_cursor; }
    int MoveNext();
    int MovePrev();
    uint32_t SetCursor(int32_t index);

    uint32_t GetId() const { return m_id; }
    const char16_t* GetName() const { return m_name; }
    uint32_t GetData() const { return m_data; }
    uint32_t GetFlag() const { return m_flag; }
    uint32_t GetChildCount() const { return m_childCount; }
    TreeNode* GetChild(uint32_t index) const { return static_cast<TreeNode*>(m_children->GetAt(index)); }

private:
    uint32_t m_id;
    uint32_t m_expanded = 1;
    char16_t* m_name = nullptr;
    uint32_t m_data;
    // Only 0 or 1: the constructor turns any flag other than 1 into 0.
    uint32_t m_flag;
    PtrList* m_children;
    // Stays -1 until MoveNext or SetCursor picks a child.
    int32_t m_cursor = -1;
    // Kept apart from the list and raised by AddChild; the cursor checks and the destructor's loop
    // rely on it matching the children appended.
    uint32_t m_childCount = 0;
};

// Writes value through target when target is set.
template <typename T>
void StoreIfNotNull(T* target, T value)
{
    if (target)
        *target = value;
}
