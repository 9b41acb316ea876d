// Singly linked list of pointers; it owns its nodes, never its items.
#pragma once

#include <cstdint>

class PtrList {
public:
    struct Node {
        Node* prev = nullptr;  // always null: the list is walked forwards only
        Node* next = nullptr;
        void* item = nullptr;
    };

    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    virtual ~PtrList();

    Node* Append(void* item);
    uint32_t Count() const;
    void* GetAt(uint32_t index) const;
    // Nothing out of range.
    void SetAt(uint32_t index, void* item);
    // Unlinks and frees the first node holding the item; 1 when there was one.
    int Remove(void* item);
    // Nothing out of range.
    void RemoveAt(uint32_t index);
    Node* First() const { return m_first; }

private:
    Node* NodeAt(uint32_t index) const;
    // The link that points at the node of index; null out of range.
    Node** LinkAt(uint32_t index);
    static void Unlink(Node** link);

    Node* m_first = nullptr;
};
