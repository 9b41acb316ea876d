#include "HomeStandIns.h"

#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "MainWindow.h"

namespace {

constexpr uint32_t kFormBack = 8533;

void DrawLabel(KVScreenImage* surface, int32_t x, int32_t y, const std::u16string& label)
{
    const TextStyle style = home::Style(12, 65, 80, 123);
    surface->DrawString(x, y, label.c_str(), &style);
}

}  // namespace

ContentStandIn::ContentStandIn(uint32_t id, const char16_t* label) : UIBoard(id, 228, 254, 0, 0), m_label(label)
{
    SetSize(228, 254);
    SetTabStop(0);
}

void ContentStandIn::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (!surface)
        return;
    const Rect r = GetRect();
    surface->FillRect(Rect{originX + r.x + 1, originY + r.y + 2, r.w - 3, r.h - 3}, home::Rgb(255, 255, 255));
    DrawLabel(surface, originX + r.x + 12, originY + r.y + 20, m_label);
}

FormStandIn::FormStandIn(KVMain* owner, const char16_t* label) : UIBoard(0, 240, 320, 0, 0), m_owner(owner), m_label(label)
{
    SetSize(240, 320);
}

void FormStandIn::Draw(KVScreenImage* surface, int32_t originX, int32_t originY)
{
    if (!surface)
        return;
    surface->FillRect(Rect{originX, originY, 240, 320}, home::Rgb(255, 255, 255));
    DrawScreenFrame(surface, nullptr, nullptr, LayoutPoint{originX, originY}, nullptr);
    DrawLabel(surface, originX + 16, originY + 16, m_label);
}

int FormStandIn::HandleEvent(uint32_t code, int32_t p1, int32_t, uint32_t)
{
    if (code == kEventKeyUp && (p1 == int32_t(kKeySoftRight) || p1 == int32_t(kKeySoftLeft))) {
        EventRouter::Instance().SetHandler(m_owner);
        PostUiMessage(kFormBack, 0, 0);
    }
    return 1;
}
