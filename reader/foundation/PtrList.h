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
    void* GetAt(uint32_t index) const;
    Node* First() const { return m_first; }

private:
    Node* NodeAt(uint32_t index) const;

    Node* m_first = nullptr;
};
