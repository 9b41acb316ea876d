// The stacked image-button menus of the viewer: one button per entry, one of them chosen
// and drawn highlighted, some disabled. Up and Down walk the enabled entries round; a tap
// chooses the entry under the pen and reports it (kNotifyMenuChosen) to the viewer, which acts on it.
// Enter and the soft keys are left to the viewer.
#pragma once

#include "UIBoard.h"

#include <cstdint>
#include <memory>
#include <vector>

class UIButton;

class KVMagMenuBoard : public UIBoard {
public:
    // kind is the first value of the report: 0 the viewer menu, 1 the bookmark menu.
    KVMagMenuBoard(uint32_t id, uint16_t w, uint16_t h, uint32_t kind);
    ~KVMagMenuBoard() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;

    void SetChosen(int entry);
    int GetChosen() const { return m_chosen; }
    int GetPreviousChosen() const { return m_previous; }
    int GetEntryCount() const { return int(m_entries.size()); }
    int IsEntryEnabled(int entry) const;
    UIButton* GetEntryButton(int entry) const;

protected:
    void AddEntry(std::unique_ptr<UIButton> button, int32_t x, int32_t y);
    void EnableEntry(int entry, int flag);
    // The entry under a tap at y (board coordinates); -1 when none.
    virtual int EntryAt(int32_t y) const = 0;

private:
    int IsValid(int entry) const { return entry >= 0 && entry < GetEntryCount(); }
    // The nearest enabled entry in that direction, wrapping; the chosen one when none.
    int StepEnabled(int step) const;

    std::vector<std::unique_ptr<UIButton>> m_entries;
    uint32_t m_kind;
    uint16_t m_chosen = 0;
    uint16_t m_previous = 0;
};
