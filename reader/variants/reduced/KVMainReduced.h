// The screen manager of the reduced build: the shared switches over its own home frame and
// main list, painted for 176 x 220 (no RSS screens, no net-content viewer, no system
// messages, no exit question; those messages are left out by the build's table).
#pragma once

#include "KVMain.h"

class KVMainReduced : public KVMain {
public:
    void Show(const Painter& painter) override;
    void PaintContentFrame(const Painter& painter) override;

protected:
    AllUIMan* MakeListBoard() override;
    void PaintHome(const Painter& painter) override;
};
