/*
 * Runs the program from a script with nothing shown. The first top-level window's queue is kept
 * and given an idle hook, so each time that thread runs out of messages Step performs one script
 * step or one slice of a wait. Progress lives in m_next, m_stepStarted, m_remaining and
 * m_deadline, and dispatch counts in m_dispatched. All of them are guarded by m_mutex, which Step
 * releases while it injects input, writes frames or reports state. Wait steps use virtual time,
 * while waitmsg and waitstate time out in real time.
 */
#include "HeadlessBackend.h"

#include "../ImageCodec.h"
#include "../MessageQueue.h"
#include "../PlatformText.h"
#include "../PlatformTicks.h"
#include "../Shell.h"
#include "../StateReport.h"
#include "../Windowing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plat {

HeadlessBackend::HeadlessBackend()
{
    // The tick count is switched to virtual time here; from then on only AdvanceTime and wait
    // steps move it forward.
    UseVirtualTicks(1000);
    if (const char* frames = std::getenv("QUILLORA_FRAMES"))
        m_frames = frames;
}

HeadlessBackend::~HeadlessBackend()
{
    // The hook captures this, so it is removed before the backend goes away.
    if (m_queue)
        m_queue->SetIdleHook(nullptr);
}

HeadlessBackend* HeadlessBackend::Current()
{
    return dynamic_cast<HeadlessBackend*>(&GetBackend());
}

std::vector<ScriptStep> HeadlessBackend::LoadScriptFromEnvironment()
{
    const char* value = std::getenv("QUILLORA_SCRIPT");
    // Unset or empty means no script, and Step then answers false from the start.
    if (!value || !*value)
        return {};
    std::string source;
    std::ifstream in(value, std::ios::binary);
    // A value that opens as a file is read whole; otherwise the value itself is the script, so
    // "key press Enter;wait 100" becomes two lines.
    if (in) {
        source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        source = value;
        std::replace(source.begin(), source.end(), ';', '\n');
    }
    std::vector<ScriptStep> steps;
    std::string error;
    if (!HeadlessScript::Parse(source, &steps, &error)) {
        // A broken script must not leave the program waiting for input forever.
        std::fprintf(stderr, "QUILLORA_SCRIPT: %s; quitting\n", error.c_str());
        // A default step is a quit step, which posts close to the foreground window and so ends
        // the run.
        steps = {ScriptStep{}};
    }
    return steps;
}

bool HeadlessBackend::OnTopLevelCreated(Handle, MessageQueue& queue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the first top-level window's queue drives the script; later windows change nothing and
    // are accepted.
    if (m_queue)
        return true;
    m_queue = queue.shared_from_this();
    // The environment script is loaded once, and not at all when SetScript came first.
    if (!m_scriptLoaded) {
        m_scriptLoaded = true;
        m_steps = LoadScriptFromEnvironment();
        m_next = 0;
    }
    m_queue->SetIdleHook([this](MessageQueue& q) { return Step(q); });
    return true;
}

int HeadlessBackend::ShowMessageBox(const std::u16string&, const std::u16string&, uint32_t style)
{
    // No box is shown; the style's default answer comes back at once.
    return Shell::DefaultAnswer(style);
}

void HeadlessBackend::OnDispatched(const Message& msg)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every message that reaches the backend is counted by number; waitmsg takes these counts
    // down.
    ++m_dispatched[msg.msg];
}

void HeadlessBackend::SetScript(std::vector<ScriptStep> steps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Marking the script loaded keeps the environment script from replacing it when the first
    // window appears; clearing m_stepStarted drops any wait half done.
    m_scriptLoaded = true;
    m_steps = std::move(steps);
    m_next = 0;
    m_stepStarted = false;
}

bool HeadlessBackend::ScriptFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_next >= m_steps.size();
}

bool HeadlessBackend::InjectKey(uint32_t virtualKey, bool down)
{
    // Injected input goes through the same router as the input of a real display.
    return InputRouter::Instance().Key(virtualKey, down);
}

bool HeadlessBackend::InjectPen(PenAction action, int32_t x, int32_t y)
{
    return InputRouter::Instance().Pen(action, x, y);
}

bool HeadlessBackend::InjectText(const std::u16string& text)
{
    return InputRouter::Instance().Text(text);
}

void HeadlessBackend::AdvanceTime(uint32_t ms)
{
    AdvanceVirtualTicks(ms);
}

Surface HeadlessBackend::GrabFrame()
{
    return ComposeFrame(GetForegroundWindow());
}

void HeadlessBackend::SetFramesFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames = folder;
}

bool HeadlessBackend::DumpFrame(const std::string& name)
{
    std::string folder;
    std::string file = name;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        folder = m_frames;
        // The counter rises on every call, named or not: a named frame followed by an unnamed one
        // writes frame-0002.
        ++m_frameCount;
        if (file.empty()) {
            char buf[32];
            std::snprintf(buf, sizeof(buf), "frame-%04d", m_frameCount);
            file = buf;
        }
    }
    // Without a folder nothing is written; the directory error is ignored, so a folder that cannot
    // be made shows up as a failed PNG write.
    if (folder.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return ImageCodec::WritePngFile(GrabFrame(), folder + "/" + file + ".png");
}

void HeadlessBackend::FinishStep()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_next;
    m_stepStarted = false;
}

bool HeadlessBackend::Step(MessageQueue& queue)
{
    ScriptStep step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // False tells the queue that no step is left.
        if (m_next >= m_steps.size())
            return false;
        // The step is copied so the lock is not held while input is injected or frames and state
        // are made.
        step = m_steps[m_next];
    }
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
        InjectKey(step.key, step.kind == Kind::KeyDown);
        break;
    case Kind::KeyPress:
        InjectKey(step.key, true);
        InjectKey(step.key, false);
        break;
    case Kind::PenDown:
        InjectPen(PenAction::Down, step.x, step.y);
        break;
    case Kind::PenMove:
        InjectPen(PenAction::Move, step.x, step.y);
        break;
    case Kind::PenUp:
        InjectPen(PenAction::Up, step.x, step.y);
        break;
    case Kind::Text:
        InjectText(Utf8ToUtf16(step.text));
        break;
    case Kind::Wait:
        // Wait steps answer for themselves and move m_next only when done, so the same step comes
        // back on the next idle call.
        return StepWait(queue, step);
    case Kind::WaitMessage:
        return StepWaitMessage(queue, step);
    case Kind::WaitState:
        return StepWaitState(queue, step);
    case Kind::Frame:
        if (!DumpFrame(step.text))
            std::fprintf(stderr, "QUILLORA_SCRIPT: frame not written (QUILLORA_FRAMES unset or not writable)\n");
        break;
    case Kind::State:
        std::printf("state %s: %s\n", step.text.c_str(), ReportState().c_str());
        std::fflush(stdout);
        break;
    case Kind::Post:
        if (Handle w = GetForegroundWindow())
            PostMessage(w, step.message, step.wparam, LParam(step.lparam));
        break;
    case Kind::Quit:
        if (Handle w = GetForegroundWindow())
            PostMessage(w, MsgClose, 0, 0);
        break;
    }
    FinishStep();
    return true;
}

// Time moves to the next due timer at most, so every timer on the way fires and
// its message is handled before the clock moves on.
bool HeadlessBackend::StepWait(MessageQueue& queue, const ScriptStep& step)
{
    uint32_t remaining;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stepStarted) {
            m_stepStarted = true;
            m_remaining = step.ms;
        }
        remaining = m_remaining;
    }
    int64_t due = queue.NextTimerWait();
    uint32_t advance = remaining;
    if (due >= 0 && due < int64_t(remaining))
        advance = uint32_t(std::max<int64_t>(due, 1));
    AdvanceVirtualTicks(advance);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_remaining -= advance;
        // Time is left: the step stays open so the queue handles the fired timers before the next
        // slice.
        if (m_remaining > 0)
            return true;
    }
    FinishStep();
    return true;
}

bool HeadlessBackend::StepWaitMessage(MessageQueue& queue, const ScriptStep& step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stepStarted) {
            m_stepStarted = true;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.ms);
        }
        auto it = m_dispatched.find(step.message);
        // A dispatch seen before this step began also counts; taking one off means two waits for
        // the same code need two dispatches.
        if (it != m_dispatched.end() && it->second > 0) {
            --it->second;
            ++m_next;
            m_stepStarted = false;
            return true;
        }
        // The deadline is real time, so a message that never comes only skips the step, with a
        // note on stderr.
        if (std::chrono::steady_clock::now() >= m_deadline) {
            std::fprintf(stderr, "QUILLORA_SCRIPT: message 0x%X not seen in %u ms\n", step.message, step.ms);
            ++m_next;
            m_stepStarted = false;
            return true;
        }
    }
    // Between checks the thread waits up to 10 ms for work so that queued messages get handled.
    queue.WaitForWork(10);
    return true;
}

namespace {

// Whether the state line holds the word: the whole of one of its space-separated words.
bool StateHoldsWord(const std::string& line, const std::string& word)
{
    // Every occurrence is tried: in the line "menu open" the word "men" is found at 0 but followed
    // by 'u', so it does not match there.
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || line[at - 1] == ' ') && (end == line.size() || line[end] == ' '))
            return true;
    }
    return false;
}

}  // namespace

bool HeadlessBackend::StepWaitState(MessageQueue& queue, const ScriptStep& step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stepStarted) {
            m_stepStarted = true;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.ms);
        }
    }
    // The screens are asked without the lock: describing them may take other locks.
    const bool held = StateHoldsWord(ReportState(), step.text);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool late = std::chrono::steady_clock::now() >= m_deadline;
        // Found is checked before late, so a word seen just after the deadline still counts and
        // prints nothing.
        if (held || late) {
            if (!held)
                std::fprintf(stderr, "QUILLORA_SCRIPT: state word '%s' not seen in %u ms\n", step.text.c_str(),
                             step.ms);
            ++m_next;
            m_stepStarted = false;
            return true;
        }
    }
    queue.WaitForWork(10);
    return true;
}

}  // namespace plat
