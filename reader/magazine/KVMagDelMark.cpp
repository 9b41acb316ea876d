#include "KVMagDelMark.h"

#include "AppController.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "UICheckBox.h"
#include "UINotifyCodes.h"

#include <algorithm>

namespace {

constexpr int32_t kListWidth = 150;
constexpr int32_t kListHeight = 100;
// A narrow screen keeps the list inside its frame (the frame's side strip and outline).
constexpr int32_t kRightMargin = 4;

}  // namespace

KVMagDelMark::KVMagDelMark(uint32_t magazineId) : KVMagDialog(kBoardId, kOkId, kCancelId, 9), m_magazineId(magazineId)
{
    UseBookmarkButtons();
    AppController& app = AppController::Instance();
    const LayoutTable& layout = app.GetLayoutTable();
    m_listX = layout.GetMetric(5);
    m_listY = layout.GetMetric(6);
    uint16_t screenW = 0, screenH = 0;
    app.GetScreenSize(&screenW, &screenH);
    const int32_t width = screenW ? std::min(kListWidth, int32_t(screenW) - m_listX - kRightMargin) : kListWidth;
    m_list = std::make_unique<UICheckBox>(kListId, std::max(width, 1), kListHeight, 0);
    m_list->SetListener(this);  // its row reports stay inside the dialog
    // The focused row is filled in a light colour so that its dark name stays readable.
    const TextStyle rows{12, 0, 17, 17, 17, 0};
    m_list->SetTextStyle(&rows);
    m_list->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
    AddChild(m_listX, m_listY, m_list.get(), 0, 0);
    m_count = std::clamp(app.GetBookmarkCount(magazineId), 0, kMaxBookmarks);
    for (int i = 0; i < m_count; ++i) {
        if (!app.GetBookmarkName(magazineId, i, m_names[i]))
            m_names[i][0] = 0;
        m_names[i][kNameUnits - 1] = 0;
        m_pages[i] = app.GetBookmarkPage(magazineId, i);
        m_list->AddItem(m_names[i], nullptr, 0);
    }
}

KVMagDelMark::~KVMagDelMark() = default;

void KVMagDelMark::DeleteChecked()
{
    AppController& app = AppController::Instance();
    // The working copies were taken when the list opened; a row that failed to show is
    // never checked, so its bookmark is kept.
    app.ClearBookmarks(m_magazineId);
    for (int i = 0; i < m_count; ++i)
        if (!m_list->IsItemChecked(i))
            app.AddBookmark(m_magazineId, m_names[i], m_pages[i]);
}

int KVMagDelMark::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyUp && (p1 == int32_t(kKeySoftLeft) || p1 == int32_t(kKeySoftRight))) {
        if (p1 == int32_t(kKeySoftLeft))
            DeleteChecked();
        Close();
        return 1;
    }
    if (code == kEventPenUp && Inside(GetOkRect(), p1, p2)) {
        DeleteChecked();
        Close();
        return 1;
    }
    if (code == kEventPenUp && Inside(GetCancelRect(), p1, p2)) {
        Notify(kNotifyMarkDialogClosing, GetId(), 1, 0);
        return 1;
    }
    const int pen = code == kEventPenDown || code == kEventPenMove || code == kEventPenUp;
    if (pen)
        m_list->HandleEvent(code, p1 - m_listX, p2 - m_listY, tick);
    else
        m_list->HandleEvent(code, p1, p2, tick);
    return 1;
}
