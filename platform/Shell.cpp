/*
 * Keeps the shell's state in one shared instance behind one mutex: screen and input-panel flags,
 * the input methods and the chosen index, a queue of scripted message-box answers and a log of
 * every box shown. A box takes the next scripted answer, else asks the backend; the static helpers
 * and StartProcess touch no state.
 */
#include "Shell.h"

#include "Backend.h"
#include "EndSignals.h"
#include "PlatformText.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace plat {

namespace {

// Two fixed methods whose class ids run 0x10 to 0x1F and 0x20 to 0x2F, so each id is distinct.
std::vector<InputMethod> DefaultInputMethods()
{
    InputMethod keyboard{u"键盘", {}};
    InputMethod pinyin{u"拼音", {}};
    for (uint8_t i = 0; i < 16; ++i) {
        keyboard.classId[i] = uint8_t(0x10 + i);
        pinyin.classId[i] = uint8_t(0x20 + i);
    }
    return {keyboard, pinyin};
}

}  // namespace

Shell& Shell::Instance()
{
    static Shell shell;
    return shell;
}

Shell::Shell() : m_methods(DefaultInputMethods()) {}

void Shell::SetFullScreen(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullScreen = on;
}

bool Shell::IsFullScreen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fullScreen;
}

void Shell::SetInputPanel(bool up)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputPanel = up;
}

bool Shell::IsInputPanelUp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputPanel;
}

std::vector<InputMethod> Shell::InputMethods()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods;
}

bool Shell::SetCurrentInputMethod(const std::array<uint8_t, 16>& classId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < m_methods.size(); ++i)
        if (m_methods[i].classId == classId) {
            m_currentMethod = int(i);
            return true;
        }
    return false;
}

int Shell::CurrentInputMethod()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentMethod;
}

std::vector<int> Shell::ButtonsOf(uint32_t style)
{
    // Only the low four bits count, so icons are ignored: 0x24 gives Yes, No, and 0 or an unlisted
    // 6 to 15 gives a lone OK.
    switch (style & 0x0F) {
    case BoxOkCancel:
        return {AnswerOk, AnswerCancel};
    case BoxAbortRetryIgnore:
        return {AnswerAbort, AnswerRetry, AnswerIgnore};
    case BoxYesNoCancel:
        return {AnswerYes, AnswerNo, AnswerCancel};
    case BoxYesNo:
        return {AnswerYes, AnswerNo};
    case BoxRetryCancel:
        return {AnswerRetry, AnswerCancel};
    default:
        return {AnswerOk};
    }
}

int Shell::DefaultAnswer(uint32_t style)
{
    auto buttons = ButtonsOf(style);
    // Only abort-retry-ignore offers Abort; yes-no-cancel, for one, gives Yes.
    if (std::find(buttons.begin(), buttons.end(), AnswerAbort) != buttons.end())
        return AnswerAbort;
    return buttons.front();
}

int Shell::ParseAnswer(const std::string& word)
{
    static const std::pair<const char*, int> names[] = {{"ok", AnswerOk},       {"cancel", AnswerCancel},
                                                        {"abort", AnswerAbort}, {"retry", AnswerRetry},
                                                        {"ignore", AnswerIgnore}, {"yes", AnswerYes},
                                                        {"no", AnswerNo}};
    // Spaces and tabs are dropped anywhere and letters lowered, so " O K " matches ok.
    std::string w;
    for (char c : word)
        if (c != ' ' && c != '\t')
            w += char(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [name, value] : names)
        if (w == name)
            return value;
    return 0;
}

std::deque<int> Shell::ParseAnswers(const std::string& list)
{
    std::deque<int> answers;
    std::istringstream in(list);
    std::string word;
    // Empty and unknown items give 0 and are dropped: "yes,,maybe,no" queues Yes then No.
    while (std::getline(in, word, ','))
        if (int a = ParseAnswer(word))
            answers.push_back(a);
    return answers;
}

void Shell::SetScriptedAnswers(const std::string& list)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Marked read so the first MessageBox does not replace this list with the environment's.
    m_scriptRead = true;
    m_answers = ParseAnswers(list);
}

int Shell::MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style)
{
    int answer = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The environment variable is read on the first box only; once its queue is used up, the
        // backend answers.
        if (!m_scriptRead) {
            m_scriptRead = true;
            if (const char* env = std::getenv("QUILLORA_MSGBOX"))
                m_answers = ParseAnswers(env);
        }
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
            auto buttons = ButtonsOf(style);
            // A scripted Yes on an OK-cancel box, for instance, becomes OK.
            if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
                answer = DefaultAnswer(style);
        }
    }
    // Asked outside the lock, so a dialog that waits does not block other shell calls.
    if (!answer)
        answer = GetBackend().ShowMessageBox(text, caption, style);
    // Nobody sees the boxes of a headless run; its error output says what they said.
    if (GetBackend().Name() == "headless")
        std::fprintf(stderr, "message box [%s] %s (style %u): answer %d\n", Utf16ToUtf8(caption).c_str(),
                     Utf16ToUtf8(text).c_str(), style, answer);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown.push_back(ShownMessageBox{text, caption, style, answer});
    return answer;
}

std::vector<ShownMessageBox> Shell::ShownMessageBoxes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

bool Shell::StartProcess(const std::string& path)
{
    // The grandchild runs the program, so nothing of ours waits for it or is left
    // as a zombie; a pipe closed on exec tells whether exec worked.
    int fds[2];
    // Close-on-exec means a successful execv closes the grandchild's write end unwritten, and the
    // parent then reads end-of-file.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            ReleaseEndSignals();
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            execv(path.c_str(), argv);
            int err = errno;
            (void)!write(fds[1], &err, sizeof(err));
            _exit(127);
        }
        // The child exits at once, with 1 if the second fork failed, leaving the grandchild
        // orphaned.
        _exit(grandchild < 0 ? 1 : 0);
    }
    // Both ends must close for the read below to end, so the parent drops its own.
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(fds[0], &err, sizeof(err))) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // True only on child status 0 and end-of-file, e.g. execv failing with ENOENT makes n equal
    // sizeof(int) and answers false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

void Shell::ResetForTests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullScreen = false;
    m_inputPanel = false;
    m_methods = DefaultInputMethods();
    m_currentMethod = 0;
    m_scriptRead = true;  // tests give their answers themselves
    m_answers.clear();
    m_shown.clear();
}

}  // namespace plat
