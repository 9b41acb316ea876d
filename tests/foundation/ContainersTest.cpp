/*
 * Tests the list, tree and string containers. PtrList is a plain list of untyped pointers whose
 * removals leave the items alone. TreeNode has a cursor over its children and deletes its subtree
 * with itself. LockedPtrList supports indexed insertion, detaching, removal that frees records,
 * and appends from two threads. CVOString is checked for case-blind comparison, assignment and
 * buffer growth. Items are either addresses in g_items, compared only by identity, or malloc'd
 * ints wherever a list is expected to free what it removes.
 */
#include "CVOString.h"
#include "LockedPtrList.h"
#include "PtrList.h"
#include "TreeNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <thread>

namespace {
int g_items[8];
void* Item(int i) { return &g_items[i]; }

// A heap int for the lists to hold; PtrList tests free it themselves, while LockedPtrList removal
// is expected to release it.
int* NewRecord(int value)
{
    int* p = static_cast<int*>(std::malloc(sizeof(int)));
    *p = value;
    return p;
}
}  // namespace

TEST(PtrList, AppendGetSetRemove)
{
    PtrList list;
    EXPECT_EQ(list.Count(), 0u);
    // Removing from an empty list reports 0, and RemoveAt(0) on it must not fail.
    EXPECT_EQ(list.Remove(Item(0)), 0) << "empty list";
    list.RemoveAt(0);
    for (int i = 0; i < 4; ++i)
        list.Append(Item(i));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.GetAt(2), Item(2));
    EXPECT_EQ(list.GetAt(4), nullptr);
    list.SetAt(1, Item(7));
    list.SetAt(4, Item(7));  // out of range: nothing
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.GetAt(1), Item(7));
    // Item(0) sat at index 0, so its removal takes the first node, and the list becomes 7, 2, 3.
    EXPECT_EQ(list.Remove(Item(0)), 1) << "the first node";
    EXPECT_EQ(list.Remove(Item(0)), 0);
    list.RemoveAt(3);  // out of range: nothing
    EXPECT_EQ(list.Count(), 3u);
    // From 7, 2, 3, index 2 is the last node, so the list becomes 7, 2.
    list.RemoveAt(2);  // the last node
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetAt(0), Item(7));
    EXPECT_EQ(list.GetAt(1), Item(2));
    list.Append(Item(5));
    EXPECT_EQ(list.GetAt(2), Item(5)) << "appending after removing the last node";
}

TEST(PtrList, RemoveTakesTheFirstOfEqualItemsAndLeavesTheItems)
{
    PtrList list;
    int* record = NewRecord(4);
    // The list holds Item(1), record, Item(1), record; Remove matches by pointer value, not by
    // content.
    for (void* item : {Item(1), static_cast<void*>(record), Item(1), static_cast<void*>(record)})
        list.Append(item);
    EXPECT_EQ(list.Remove(Item(1)), 1);
    EXPECT_EQ(list.GetAt(0), record);
    EXPECT_EQ(list.GetAt(1), Item(1)) << "only the first node holding it goes";
    list.RemoveAt(0);
    EXPECT_EQ(*record, 4) << "removing a node leaves its item alone";
    EXPECT_EQ(list.Count(), 2u);
    std::free(record);
}

TEST(TreeNode, CursorMovesWithinItsChildren)
{
    // The last constructor argument is the flag byte; a value of 1 sets GetFlag, and IsExpanded
    // reads 1 here as well. A new node's cursor starts at -1.
    TreeNode root(1, u"root", 0, 1);
    EXPECT_EQ(root.GetFlag(), 1u);
    EXPECT_EQ(root.IsExpanded(), 1u);
    EXPECT_EQ(root.GetCurrentChild(), nullptr);
    EXPECT_EQ(root.MovePrev(), 0) << "from -1 there is nowhere to go";
    EXPECT_EQ(root.MoveNext(), 0) << "no children";

    root.AddChild(new TreeNode(2, u"a", 10, 0));
    // A null name is accepted.
    root.AddChild(new TreeNode(3, nullptr, 11, 2));
    EXPECT_EQ(root.GetChild(1)->GetFlag(), 0u) << "only a flag byte of 1 sets the flag";
    EXPECT_EQ(root.MoveNext(), 1);
    EXPECT_EQ(root.GetCurrentChild()->GetId(), 2u);
    EXPECT_EQ(root.MoveNext(), 1);
    EXPECT_EQ(root.MoveNext(), 0) << "stops at the last child";
    EXPECT_EQ(root.GetCursor(), 1);
    // SetCursor returns the id of the child it lands on: index 0 holds id 2.
    EXPECT_EQ(root.SetCursor(0), 2u);
    // Moving back from index 0 reaches -1 and still reports 1; only a move from -1 reports 0.
    EXPECT_EQ(root.MovePrev(), 1);
    EXPECT_EQ(root.GetCursor(), -1);
    EXPECT_EQ(root.MovePrev(), 0);
    root.SetCursor(5);
    EXPECT_EQ(root.GetCursor(), -1) << "an index past the end is ignored";
    EXPECT_EQ(std::u16string(root.GetChild(0)->GetName()), u"a");
}

TEST(TreeNode, DeletesItsSubtree)
{
    // Under the address sanitizer a leak or double free of the subtree fails the test.
    auto* root = new TreeNode(1, u"r", 0, 0);
    auto* child = new TreeNode(2, u"c", 0, 0);
    child->AddChild(new TreeNode(3, u"g", 0, 0));
    root->AddChild(child);
    delete root;
}

TEST(LockedPtrList, InsertAtIndexRules)
{
    // kNotFound is 0xFFFF, the value IndexOf gives for an absent item.
    LockedPtrList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.IndexOf(Item(0)), LockedPtrList::kNotFound);
    EXPECT_EQ(LockedPtrList::kNotFound, 0xFFFF);
    list.InsertAt(0, Item(1));
    list.InsertAt(1, Item(3));           // index == count appends
    list.InsertAt(1, Item(2));           // before the node at 1
    list.InsertAt(0, Item(0));           // new first node
    list.InsertAt(9, Item(5));           // past the count: nothing
    // The four valid inserts leave Item(0) to Item(3) in order.
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.GetAt(i), Item(i));
        EXPECT_EQ(list.IndexOf(Item(i)), i);
    }
    EXPECT_EQ(list.IndexOf(Item(5)), 0xFFFF);
    list.Append(Item(2));
    EXPECT_EQ(list.IndexOf(Item(2)), 2) << "the first node holding it";
    list.Detach(4);
    // Swapping 0 and 3 turns 0, 1, 2, 3 into 3, 1, 2, 0.
    list.Swap(0, 3);
    EXPECT_EQ(list.GetAt(0), Item(3));
    EXPECT_EQ(list.GetAt(3), Item(0));
    list.Swap(1, 4);  // out of range: nothing
    EXPECT_EQ(list.Detach(1), Item(1));
    EXPECT_EQ(list.Detach(7), nullptr);
    EXPECT_EQ(list.GetCount(), 3);
    // Detach hands the item back instead of freeing it, which is why this list of static items is
    // emptied with Detach rather than RemoveAll.
    while (list.GetCount())
        list.Detach(0);
}

TEST(LockedPtrList, RemoveFreesTheRecords)
{
    LockedPtrList list;
    for (int i = 0; i < 5; ++i)
        list.Append(NewRecord(i));
    // Removing index 2 takes out the record holding 2 and closes the gap, so index 2 now holds 3.
    list.RemoveAt(2);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(*static_cast<int*>(list.GetAt(2)), 3);
    list.RemoveAt(10);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(LockedPtrList, TwoThreadsAppendWithoutLosingNodes)
{
    LockedPtrList list;
    auto fill = [&list] {
        for (int i = 0; i < 500; ++i)
            list.Append(NewRecord(i));
    };
    // Two threads append 500 records each; a final count of 1000 shows no append was lost between
    // them.
    std::thread a(fill), b(fill);
    a.join();
    b.join();
    EXPECT_EQ(list.GetCount(), 1000);
    // The list is emptied here, so the 1000 records are not left behind.
    list.RemoveAll();
}

TEST(CVOString, EqualsNoCaseTreatsNullAsEmpty)
{
    CVOString none;
    CVOString hello(u"Hello");
    // A string whose first unit is zeroed in place compares like one with no buffer at all.
    CVOString emptied(u"x");
    emptied.Reserve(4);
    emptied.GetWritableBuffer()[0] = 0;
    // Null and empty text match only a null or emptied string. "hell" and "hello!" both fail
    // against "Hello", so the whole string must match, ignoring case only.
    const struct {
        const CVOString* s;
        const char16_t* text;
        int expected;
    } cases[] = {
        {&none, nullptr, 1}, {&none, u"", 1}, {&none, u"a", 0},
        {&hello, u"hELLO", 1}, {&hello, u"hell", 0}, {&hello, u"hello!", 0}, {&hello, nullptr, 0}, {&hello, u"", 0},
        {&emptied, nullptr, 1}, {&emptied, u"", 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].s->EqualsNoCase(cases[i].text), cases[i].expected) << "case " << i;
}

TEST(CVOString, AssignAndReserve)
{
    CVOString s;
    EXPECT_EQ(s.GetBuffer(), nullptr);
    s.Assign(u"Hello");
    EXPECT_EQ(s.GetLength(), 5u);
    EXPECT_GE(s.GetCapacity(), 6u);
    const uint32_t capacity = s.GetCapacity();
    s.Reserve(capacity - 1);
    EXPECT_EQ(s.GetCapacity(), capacity) << "room enough: no new buffer";
    s.Reserve(100);
    // Asking for 100 units gives a capacity of 116.
    EXPECT_EQ(s.GetCapacity(), 116u);
    EXPECT_EQ(std::u16string(s.GetBuffer()), u"Hello") << "content kept";
    // The source points into the string's own buffer, so Assign has to read it before it
    // overwrites the buffer.
    s.Assign(s.GetBuffer() + 1);
    EXPECT_EQ(std::u16string(s.GetBuffer()), u"ello") << "assigning its own tail";
    // Assigning null brings back the empty state: a null buffer and length 0.
    s.Assign(nullptr);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
}
