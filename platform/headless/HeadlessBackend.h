// The display for tests and scripted runs: nothing is shown, time is virtual,
// input comes from the script (QUILLORA_SCRIPT) or from the test, and frames are
// written as PNG (QUILLORA_FRAMES).
#pragma once

#include "../Backend.h"
#include "../InputRouter.h"
#include "HeadlessScript.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // The current backend when it is the headless one, else null.
    static HeadlessBackend* Current();

    std::string Name() const override { return "headless"; }
    bool OnTopLevelCreated(Handle window, MessageQueue& queue) override;
    void OnTopLevelDestroyed(Handle) override {}
    void OnForeground(Handle) override {}
    void OnEditFocus(bool) override {}
    int ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style) override;
    void OnDispatched(const Message& msg) override;

    // The same as the script, for tests.
    void SetScript(std::vector<ScriptStep> steps);
    bool ScriptFinished();
    bool InjectKey(uint32_t virtualKey, bool down);
    bool InjectPen(PenAction action, int32_t x, int32_t y);
    bool InjectText(const std::u16string& text);
    void AdvanceTime(uint32_t ms);
    // The foreground window as it would be shown.
    Surface GrabFrame();
    // Writes the frame into the frames folder; false without one.
    bool DumpFrame(const std::string& name);
    void SetFramesFolder(const std::string& folder);

    // Loads QUILLORA_SCRIPT: a file, or else the text itself with ';' between steps.
    static std::vector<ScriptStep> LoadScriptFromEnvironment();

private:
    // Runs one step (or one part of a wait) while the display thread is idle.
    bool Step(MessageQueue& queue);
    bool StepWait(MessageQueue& queue, const ScriptStep& step);
    bool StepWaitMessage(MessageQueue& queue, const ScriptStep& step);
    bool StepWaitState(MessageQueue& queue, const ScriptStep& step);
    void FinishStep();

    std::mutex m_mutex;
    std::shared_ptr<MessageQueue> m_queue;
    bool m_scriptLoaded = false;
    std::vector<ScriptStep> m_steps;
    size_t m_next = 0;
    bool m_stepStarted = false;
    uint32_t m_remaining = 0;
    std::chrono::steady_clock::time_point m_deadline;
    std::map<uint32_t, int> m_dispatched;
    std::string m_frames;
    int m_frameCount = 0;
};

}  // namespace plat
