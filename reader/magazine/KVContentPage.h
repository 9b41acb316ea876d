// The content page ("PAGE"): a designed page, a background picture with areas laid over it.
#pragma once

#include "KVPage.h"

#include <cstdint>

class KVContentPage : public KVPage {
public:
    explicit KVContentPage(KVMag* mag);
    ~KVContentPage() override;

    int Parse() override;
    int Show(KVScreenImage* surface, int32_t pageIndex) override;
    int MoveUp(int32_t argument, int32_t pageIndex) override;
    int MoveDown(int32_t argument, int32_t pageIndex) override;
    int Activate(int32_t pageIndex) override;
    int HandleTap(int32_t x, int32_t y) override;
    int HitTest(int32_t x, int32_t y) override;
    int ToggleOriginalSize(int32_t argument) override;
    int Load(uint8_t* buffer, uint32_t length) override;
    void SetViewMode(uint32_t mode) override;

    int DrawAreaFrames(KVScreenImage* surface, int flag);
    int HasOpenedArea() const;

protected:
    int HidesBackgroundPicture() const override;
};
