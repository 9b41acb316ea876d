// A fresh program folder, controller, root board and back buffer (240 x 320, test font)
// per test, and the small controls and listeners the toolkit tests build screens from.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "KVScreenImage.h"
#include "TempDir.h"
#include "UIBoard.h"
#include "UINotifyCodes.h"
#include "UIUserMsgHandle.h"
#include "platform/PlatformPaths.h"
#include "platform/TextRenderer.h"
#include "platform/Windowing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

struct UiEvent {
    uint32_t code = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    uint32_t tick = 0;
    bool operator==(const UiEvent&) const = default;
};

struct UiMessage {
    uint32_t code = 0;
    uint32_t id = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    bool operator==(const UiMessage&) const = default;
};

// The painter a board whose corner is at (parentX, parentY) of the surface hands the
// control: the whole surface, or the clip given in the control's coordinates.
inline Painter PainterOf(const UIBase& control, KVScreenImage* surface, int32_t parentX, int32_t parentY)
{
    const Rect r = control.GetRect();
    const LayoutPoint origin{parentX + r.x, parentY + r.y};
    return Painter(*surface, origin, Rect{-origin.x, -origin.y, surface->GetWidth(), surface->GetHeight()});
}
inline Painter PainterOf(const UIBase& control, KVScreenImage* surface, const Rect& clip)
{
    const Rect r = control.GetRect();
    return Painter(*surface, LayoutPoint{r.x, r.y}, clip);
}

// A leaf control that fills its rectangle with its colour and keeps what it is handed.
class ProbeControl : public UIBase {
public:
    ProbeControl(uint32_t id, int32_t w, int32_t h, uint32_t colour = 0, int consume = 1)
        : UIBase(id), consume(consume), m_colour(colour)
    {
        SetSize(w, h);
    }

    void PaintRect(const Painter& painter) override
    {
        clips.push_back(painter.Clip());
        painter.FillRect(painter.Clip(), m_colour);
    }
    void Draw(const Painter& painter) override
    {
        ++draws;
        const Rect r = GetRect();
        painter.FillRect(Rect{0, 0, r.w, r.h}, m_colour);
    }
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override
    {
        events.push_back(UiEvent{code, p1, p2, tick});
        return consume;
    }
    void OnFocusChanged(int focused) override
    {
        focusCalls.push_back(focused);
        UIBase::OnFocusChanged(focused);
    }

    std::vector<UiEvent> events;
    std::vector<Rect> clips;
    std::vector<int> focusCalls;
    int draws = 0;
    int consume;

private:
    uint32_t m_colour;
};

// A screen's listener: keeps every notification and answers as told.
class ListenerProbe : public UIUserMsgHandle {
public:
    explicit ListenerProbe(int answer = 1) : m_answer(answer) {}
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override
    {
        messages.push_back(UiMessage{code, id, a, b});
        return m_answer;
    }
    std::vector<UiMessage> messages;

private:
    int m_answer;
};

class UiTest : public ::testing::Test {
public:
    static KVScreenImage* Surface() { return AppController::Instance().GetBackBuffer(); }
    // 0x00BBGGRR, as the drawing calls take colours.
    static uint32_t PixelAt(int32_t x, int32_t y)
    {
        const plat::Color c = Surface()->GetSurface()->ColorAt(x, y);
        return MakeColour(c.r, c.g, c.b);
    }

protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.Str() + "/prog");
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        Surface()->FillRect(Rect{0, 0, 240, 320}, kPaper);
    }

    void TearDown() override
    {
        Reset();
        plat::SetProgramFolder("");
    }

    static void Reset()
    {
        UIBoard::ResetRootForTests();
        KVScreenImage::ResetForTests();
        AppController::ResetForTests();
        DataFolders::ResetForTests();
        TakePosted();
    }

    // Every message posted to the (absent) main window since the last call.
    static std::vector<UiMessage> TakePosted()
    {
        std::vector<UiMessage> out;
        plat::Message m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove))
            out.push_back(UiMessage{m.msg, uint32_t(m.wparam), uint32_t(m.lparam), 0});
        return out;
    }

    static constexpr uint32_t kPaper = MakeColour(250, 250, 250);
    TempDir m_dir;
};
