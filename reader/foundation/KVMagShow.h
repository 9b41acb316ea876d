// The magazine viewer screen.
// Stand-in until the viewer lands: no magazine opens, so the main screens come back.
#pragma once

#include "UIBoard.h"

#include <string>

class KVMagShow : public UIBoard {
public:
    KVMagShow(const char16_t* path, int a, int b) : m_path(path ? path : u""), m_a(a), m_b(b) {}

    int IsOpen() const { return 0; }
    void CreateControls() {}
    const std::u16string& GetPath() const { return m_path; }

private:
    std::u16string m_path;
    int m_a;
    int m_b;
};
