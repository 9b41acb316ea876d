// The recommend form (board 3006): a phone number, a sender name and a message in three edit
// boxes. Either button asks the viewer (kNotifyRecommendClosing) to close the form; recommendations are sent
// from the option pages, not from here.
#pragma once

#include "KVMagDialog.h"

#include <cstdint>

class KVMagCommend : public KVMagDialog {
public:
    static constexpr uint32_t kBoardId = 3006;
    static constexpr uint32_t kOkId = 3400;
    static constexpr uint32_t kCancelId = 3401;
    enum Box { kNumberBox = 0, kNameBox = 1, kMessageBox = 2 };
    static constexpr uint32_t kNumberLength = 16;
    static constexpr uint32_t kNameLength = 16;
    static constexpr uint32_t kMessageLength = 64;

    KVMagCommend();

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

private:
    void Finish(int ok);
};
