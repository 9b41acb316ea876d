// A clean window system on the headless display with a virtual clock and the
// built-in font, for every platform test.
#pragma once

#include "platform/Backend.h"
#include "platform/InputRouter.h"
#include "platform/PlatformTicks.h"
#include "platform/Shell.h"
#include "platform/TextRenderer.h"
#include "platform/WindowTable.h"
#include "platform/Windowing.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

// Gives each test the headless backend on a 240 by 320 screen with the built-in text engine, no
// windows and an empty message log.
class PlatformTest : public ::testing::Test {
protected:
    // Leftover queued messages are dispatched before the log is cleared, so a test sees only its
    // own messages.
    void SetUp() override
    {
        plat::WindowTable::Instance().ResetForTests();
        plat::SelectBackend("headless");
        plat::SetScreenSize(240, 320);
        plat::Shell::Instance().ResetForTests();
        plat::InputRouter::Instance().Reset();
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        Drain();
        s_log.clear();
    }

    void TearDown() override
    {
        // Destroying the windows may queue messages, so Drain runs afterwards.
        plat::WindowTable::Instance().ResetForTests();
        Drain();
    }

    // Dispatches every queued message for all windows and returns once the queue is empty, without
    // waiting.
    static void Drain()
    {
        plat::Message m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PeekRemove))
            plat::DispatchMessage(m);
    }

    // A window class whose procedure records every message it gets.
    static plat::Result Recorder(plat::Handle w, uint32_t msg, plat::WParam wp, plat::LParam lp)
    {
        s_log.push_back(plat::Message{w, msg, wp, lp, 0});
        return plat::DefWindowProc(w, msg, wp, lp);
    }

    // Registers the class on each call. The first paint is drained and the log cleared, so tests
    // start from a quiet window.
    plat::Handle MakeWindow(const std::u16string& cls = u"TestWindow", const std::u16string& title = u"Test")
    {
        plat::RegisterWindowClass(cls, Recorder);
        plat::Handle w = plat::CreateWindow(cls, title, plat::StyleVisible);
        Drain();  // the first paint
        s_log.clear();
        return w;
    }

    static bool Logged(uint32_t msg)
    {
        for (auto& m : s_log)
            if (m.msg == msg)
                return true;
        return false;
    }

    plat::HeadlessBackend& Headless() { return *plat::HeadlessBackend::Current(); }

    // Shared by all tests through Recorder and cleared in SetUp.
    static inline std::vector<plat::Message> s_log;
};
