/*
 * Keeps the main window's handle, the shell's handle slot, the UI timer id and the input-method
 * list in one file-local state. The shell calls the setters and every other layer reads through
 * the getters. Posting always uses whichever handle was last set. ResetMainWindowForTests frees
 * the list first, then returns every field to its default.
 */
#include "MainWindow.h"

#include "platform/Shell.h"
#include "platform/Windowing.h"

#include <algorithm>
#include <cstring>

namespace {

// The product name, as window title and window class.
const char16_t kProductName[] = u"羽阅";

struct WindowState {
    plat::Handle mainWindow = nullptr;
    uint32_t uiTimerId = 0;
    InputMethodRecord* inputMethods = nullptr;
    plat::Handle* slot = nullptr;
};

WindowState g;

}  // namespace

int PostToMainWindow(uint32_t msg, plat::WParam wParam, plat::LParam lParam)
{
    // Posts with the handle last set; a nonzero platform result becomes 1, anything else 0.
    return plat::PostMessage(g.mainWindow, msg, wParam, lParam) ? 1 : 0;
}

int PostUiMessage(uint32_t msg, uint32_t wParam, uint32_t lParam)
{
    // The 32-bit lParam is widened to the platform's LParam type before the shared post.
    return PostToMainWindow(msg, wParam, plat::LParam(lParam));
}

void SetMainWindowSlot(plat::Handle* slot)
{
    g.slot = slot;
}

plat::Handle* GetMainWindowSlot()
{
    return g.slot;
}

void SetMainWindow(plat::Handle window)
{
    g.mainWindow = window;
}

plat::Handle GetMainWindow()
{
    return g.mainWindow;
}

plat::Surface* GetMainWindowSurface()
{
    // No surface is asked for until a window has been set; until then the answer is null.
    return g.mainWindow ? plat::GetWindowSurface(g.mainWindow) : nullptr;
}

InputMethodRecord* GetInputMethodList()
{
    return g.inputMethods;
}

void AppendInputMethod(const char16_t* name, uint32_t nameUnits, const uint8_t classId[16])
{
    auto* record = new InputMethodRecord();
    // Zeroing makes next null and the name terminated: at most kNameUnits - 1 units are copied, so
    // the last unit always stays 0.
    std::memset(record, 0, sizeof(*record));
    // For example, a 300-unit name is cut to 259 units.
    const uint32_t n = std::min<uint32_t>(nameUnits, InputMethodRecord::kNameUnits - 1);
    std::memcpy(record->name, name, n * sizeof(char16_t));
    std::memcpy(record->classId, classId, sizeof(record->classId));
    // Walks to the null next pointer so records keep their append order; each append takes time in
    // proportion to the list's length.
    InputMethodRecord** tail = &g.inputMethods;
    while (*tail)
        tail = &(*tail)->next;
    *tail = record;
}

void FreeInputMethods()
{
    // The head is unlinked before it is deleted, so the global never points at a freed record; the
    // list ends empty.
    while (InputMethodRecord* head = g.inputMethods) {
        g.inputMethods = head->next;
        delete head;
    }
}

void SetUiTimerId(uint32_t id)
{
    g.uiTimerId = id;
}

uint32_t GetUiTimerId()
{
    return g.uiTimerId;
}

void SetInputPanelPreference(int up)
{
    // Any nonzero value counts as up.
    plat::Shell::Instance().SetInputPanel(up != 0);
}

const char16_t* LoadResourceString(int id)
{
    // Ids 1 and 2 share one string; every other id gives null.
    return id == 1 || id == 2 ? kProductName : nullptr;
}

void ResetMainWindowForTests()
{
    FreeInputMethods();
    // The list must be freed before the assignment, which would otherwise drop the only pointer to
    // its records.
    g = WindowState();
}
