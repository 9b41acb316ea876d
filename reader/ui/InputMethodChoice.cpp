/*
 * Lists the platform's input methods into a menu and makes the one at a chosen row current,
 * walking the same linked list in both calls so row numbers match.
 */
#include "InputMethodChoice.h"

#include "MainWindow.h"
#include "UIMenu.h"
#include "platform/Shell.h"

#include <array>
#include <cstring>

int AddInputMethodItems(UIMenu* menu)
{
    int count = 0;
    // A null menu ends the loop at once, so nothing is added and the count is 0.
    for (InputMethodRecord* method = GetInputMethodList(); method && menu; method = method->next, ++count)
        menu->AddItem(method->name);
    return count;
}

int SelectInputMethod(int row)
{
    int index = 0;
    for (InputMethodRecord* method = GetInputMethodList(); method; method = method->next, ++index) {
        if (index != row)
            continue;
        std::array<uint8_t, 16> classId{};
        // The first 16 bytes of the record's class id are copied into the fixed array the shell
        // call takes.
        std::memcpy(classId.data(), method->classId, classId.size());
        return plat::Shell::Instance().SetCurrentInputMethod(classId) ? 1 : 0;
    }
    return 0;
}
