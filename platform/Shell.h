// Device shell services as state that tests can read: full screen, the input
// panel, input methods, message boxes (scriptable) and starting programs.
#pragma once

#include "PlatformTypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

// Button sets in the low four bits of a message-box style, icons above them.
enum : uint32_t {
    BoxOk = 0,
    BoxOkCancel = 1,
    BoxAbortRetryIgnore = 2,
    BoxYesNoCancel = 3,
    BoxYesNo = 4,
    BoxRetryCancel = 5,
    BoxIconError = 0x10,
    BoxIconQuestion = 0x20,
    BoxIconWarning = 0x30,
    BoxIconInformation = 0x40,
};

// Pressed buttons.
enum : int { AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4, AnswerIgnore = 5, AnswerYes = 6, AnswerNo = 7 };

struct InputMethod {
    std::u16string name;
    std::array<uint8_t, 16> classId{};
};

struct ShownMessageBox {
    std::u16string text;
    std::u16string caption;
    uint32_t style = 0;
    int answer = 0;
};

class Shell {
public:
    static Shell& Instance();

    void SetFullScreen(bool on);
    bool IsFullScreen();
    void SetInputPanel(bool up);
    bool IsInputPanelUp();

    std::vector<InputMethod> InputMethods();
    // Answers false for a class id that is not in the list.
    bool SetCurrentInputMethod(const std::array<uint8_t, 16>& classId);
    int CurrentInputMethod();

    // Takes the next scripted answer when there is one (an answer the box does not
    // offer gives the box's default), else asks the backend.
    int MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t style);
    std::vector<ShownMessageBox> ShownMessageBoxes();
    // Comma-separated answers as in QUILLORA_MSGBOX; unknown words are skipped.
    void SetScriptedAnswers(const std::string& list);
    static std::vector<int> ButtonsOf(uint32_t style);
    // Abort where offered, else the first button.
    static int DefaultAnswer(uint32_t style);
    static int ParseAnswer(const std::string& word);  // 0 when unknown
    static std::deque<int> ParseAnswers(const std::string& list);

    // Starts the program with no arguments, detached from this process.
    static bool StartProcess(const std::string& path);

    void ResetForTests();

private:
    Shell();

    std::mutex m_mutex;
    bool m_fullScreen = false;
    bool m_inputPanel = false;
    std::vector<InputMethod> m_methods;
    int m_currentMethod = 0;
    bool m_scriptRead = false;
    std::deque<int> m_answers;
    std::vector<ShownMessageBox> m_shown;
};

}  // namespace plat
