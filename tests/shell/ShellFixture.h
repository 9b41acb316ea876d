// The reader's window on the headless display, in a fresh program folder: the shell,
// the router, the root board and the surfaces reset, the stand-in screens, the virtual
// clock, the test font, and helpers that pump the window's messages and record what
// reaches the screens.
#pragma once

#include "AppShell.h"
#include "ReaderShell.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FoundationFixture.h"
#include "KVEditor.h"
#include "KVScreenImage.h"
#include "UIBoard.h"
#include "UIFlash.h"
#include "UIHint.h"
#include "UINotifyCodes.h"
#include "platform/PlatformTicks.h"
#include "platform/Backend.h"
#include "platform/ImageCodec.h"
#include "platform/InputRouter.h"
#include "platform/Shell.h"
#include "platform/TextRenderer.h"
#include "platform/WindowTable.h"
#include "platform/Windowing.h"
#include "ScopedEnv.h"
#include "StandInScreens.h"

#include <cstdlib>
#include <optional>
#include <vector>

struct RoutedEvent {
    uint32_t code = 0;
    int64_t first = 0;
    int64_t second = 0;
    uint32_t tick = 0;
    bool operator==(const RoutedEvent&) const = default;
};

// Covers the whole screen on the root board and keeps every event it is offered.
class RecordingControl : public UIBase {
public:
    RecordingControl() { SetSize(240, 320); }
    void PaintRect(const Painter&) override {}
    void Draw(const Painter&) override {}
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override
    {
        events.push_back(RoutedEvent{code, p1, p2, tick});
        return 1;
    }
    std::vector<RoutedEvent> events;
};

// Registered with the router; keeps every message it is handed except the focus
// changes of the controls on the root board, which no listener takes here.
class RecordingHandler : public SysMSGInterface {
public:
    int HandleSysMsg(uint32_t code, uint32_t v1, uint32_t v2, uint32_t tick) override
    {
        if (code == kNotifyFocusGained || code == kNotifyFocusLost)
            return 1;
        messages.push_back(RoutedEvent{code, v1, v2, tick});
        return 1;
    }
    std::vector<RoutedEvent> messages;
};

class ShellTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        m_runtimeEnv.emplace("XDG_RUNTIME_DIR", m_dir.Str() + "/rt");
        plat::SelectBackend("headless");
        plat::Clock::UseVirtual(1000, Day(2007, 6, 25, 9));
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        ResetShell();
    }

    void TearDown() override
    {
        ResetShell();
        FoundationTest::TearDown();
    }

    static void ResetShell()
    {
        KVEditor::ResetForTests();
        plat::WindowTable::Instance().ResetForTests();
        plat::InputRouter::Instance().Reset();
        plat::Shell::Instance().ResetForTests();
        Drain();
        ResetShellForTests();
        ReaderShell::ResetForTests();
        AppController::ResetForTests();
        UIBoard::ResetRootForTests();
        KVScreenImage::ResetForTests();
        EventRouter::ResetForTests();
        plat::SetScreenSize(240, 320);
        ReaderShell::Instance();  // installs itself as the controller's screen switch
        InstallStandInScreens();
    }

    static void Drain()
    {
        plat::Message m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove)) {
        }
    }

    // Starts the reader's window and puts the recorders in place of the first screen.
    void StartReader(const char16_t* commandLine = nullptr)
    {
        ASSERT_EQ(InitInstance(&m_instance, commandLine, 1), 1);
        Listen();
    }

    void Listen()
    {
        UIBoard::GetRoot()->ClearChildren();
        UIBoard::GetRoot()->AddChild(0, 0, &m_control, 0, 1);
        EventRouter::Instance().SetHandler(&m_handler);
    }

    // Handles what is queued, as the message loop would; answers false once the quit
    // message came.
    bool Pump()
    {
        plat::Message m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove)) {
            if (m.msg == plat::MsgQuit)
                return false;
            PreTranslateEditMessage(m);
            plat::DispatchMessage(m);
        }
        return true;
    }

    void Advance(uint32_t ms)
    {
        plat::Clock::Advance(ms);
        Pump();
    }

    static plat::Result Send(uint32_t msg, plat::WParam w = 0, plat::LParam l = 0)
    {
        return MainWndProc(GetMainWindow(), msg, w, l);
    }

    AppInstance m_instance;
    RecordingControl m_control;
    RecordingHandler m_handler;
    std::optional<ScopedEnv> m_runtimeEnv;
};
