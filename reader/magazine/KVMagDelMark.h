// The delete-bookmark list (board 3005): one check-box row per bookmark; OK deletes the
// checked ones and keeps the others in their order.
#pragma once

#include "KVMagDialog.h"

#include <cstdint>
#include <memory>

class UICheckBox;

class KVMagDelMark : public KVMagDialog {
public:
    static constexpr uint32_t kBoardId = 3005;
    static constexpr uint32_t kListId = 3500;
    static constexpr uint32_t kOkId = 3501;
    static constexpr uint32_t kCancelId = 3502;
    static constexpr int kMaxBookmarks = 3;
    static constexpr int kNameUnits = 20;

    explicit KVMagDelMark(uint32_t magazineId);
    ~KVMagDelMark() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    UICheckBox* GetList() const { return m_list.get(); }
    int GetBookmarkCount() const { return m_count; }

private:
    void DeleteChecked();

    uint32_t m_magazineId;
    std::unique_ptr<UICheckBox> m_list;
    int32_t m_listX;
    int32_t m_listY;
    int m_count = 0;
    char16_t m_names[kMaxBookmarks][kNameUnits] = {};
    uint16_t m_pages[kMaxBookmarks] = {};
};
