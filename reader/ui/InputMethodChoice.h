// The platform's input methods as the pop-up menus of the text-entry screens offer them:
// one menu row per installed method, in the platform's order.
#pragma once

class UIMenu;

// Adds one row per input method; answers how many were added.
int AddInputMethodItems(UIMenu* menu);
// Makes the method of that row the current one; 0 when there is no such row.
int SelectInputMethod(int row);
