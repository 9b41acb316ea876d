/*
 * Builds and tears down tree nodes and moves a per-node cursor over their children. A node owns
 * every child handed to AddChild and deletes it in its destructor. The cursor runs from -1,
 * meaning no current child, up to the last child index, and SetCursor accepts only an existing
 * index.
 */
#include "TreeNode.h"

#include "StringHelpers.h"

TreeNode::TreeNode(uint32_t id, const char16_t* name, uint32_t data, uint8_t flag)
    : m_id(id), m_data(data), m_flag(flag == 1 ? 1 : 0), m_children(new PtrList)
{
    if (name) {
        m_name = new char16_t[WStrLen(name) + 1];
        WStrCopy(m_name, name);
    }
}

TreeNode::~TreeNode()
{
    for (uint32_t i = 0; i < m_childCount; ++i)
        delete GetChild(i);
    delete m_children;
    delete[] m_name;
}

PtrList::Node* TreeNode::AddChild(TreeNode* child)
{
    ++m_childCount;
    return m_children->Append(child);
}

TreeNode* TreeNode::GetCurrentChild() const
{
    if (m_cursor < 0 || uint32_t(m_cursor) >= m_childCount)
        return nullptr;
    return GetChild(uint32_t(m_cursor));
}

int TreeNode::MoveNext()
{
    if (m_cursor + 1 >= int32_t(m_childCount))
        return 0;
    ++m_cursor;
    return 1;
}

int TreeNode::MovePrev()
{
    // Stepping back from child 0 leaves the cursor at -1, so GetCurrentChild then answers null.
    if (m_cursor < 0)
        return 0;
    --m_cursor;
    return 1;
}

uint32_t TreeNode::SetCursor(int32_t index)
{
    if (index >= 0 && uint32_t(index) < m_childCount)
        m_cursor = index;
    return m_childCount;
}
