/*
 * Builds the add-bookmark dialog on the shared dialog base and handles its events. The constructor
 * reads the installed build table, moves the buttons to the bookmark places, adds the input-method
 * button and its list when the build asks for them, and shows the name box. HandleEvent sends soft
 * keys and OK or cancel taps through Store and Close, and a tap on the method button toggles the
 * list through ShowMethodMenu. The list reports a choice back through HandleUserMsg, which selects
 * the input method and hides the list. m_menuShown is the state the event path, HandleUserMsg and
 * the destructor all consult.
 */
#include "KVMagAddMark.h"

#include "ActivityRecord.h"
#include "AppController.h"
#include "InputMethodChoice.h"
#include "MainWindow.h"
#include "EventCodes.h"
#include "KVEditor.h"
#include "SkinLoader.h"
#include "UIButton.h"
#include "UIMenu.h"
#include "UINotifyCodes.h"

namespace {

constexpr int kNameIndex = 0;
// The input-method button sits between the OK and cancel buttons; its list opens above it.
constexpr int32_t kMethodX = 112, kMethodY = 301;
constexpr uint32_t kMethodImage = 239, kMethodMask = 240;
constexpr uint32_t kMenuWidth = 120, kMenuRowHeight = 21;
constexpr int32_t kMenuX = 112, kMenuBottom = 297;
constexpr uint32_t kMethodCommand = 0;

// InstallBuildTable only repoints this, so the table passed must outlive every dialog built after
// it.
const KVMagAddMark::BuildTable* g_build = &KVMagAddMark::kPocketPc;

}  // namespace

const Rect KVMagAddMark::kNameBox{40, 60, 160, 27};
const KVMagAddMark::BuildTable KVMagAddMark::kPocketPc{
    .inputMethods = true,
    .nameBox = KVMagAddMark::kNameBox,
    .panel = {},
};

void KVMagAddMark::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const KVMagAddMark::BuildTable& KVMagAddMark::GetBuildTable()
{
    return *g_build;
}

KVMagAddMark::KVMagAddMark(uint32_t magazineId, uint16_t pageIndex, const char16_t* defaultName)
    : KVMagDialog(kBoardId, kOkId, kCancelId, 9), m_magazineId(magazineId), m_pageIndex(pageIndex)
{
    // The table is read once here, so installing another table later affects only dialogs built
    // afterwards.
    const BuildTable& build = GetBuildTable();
    SetPanel(build.panel);
    UseBookmarkButtons();
    if (build.inputMethods)
        CreateMethodControls();
    // The name box is index 0, non-numeric and limited to kMaxName (16) units; focus then moves to
    // it.
    ShowEditBox(kNameIndex, build.nameBox, defaultName, 0, kMaxName);
    KVEditor::GetInstance().FocusBox(kNameIndex, 1);
}

void KVMagAddMark::CreateMethodControls()
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    m_methodButton = std::make_unique<UIButton>(kMethodButtonId, 16, 16, 1, skin->GetImage(kMethodImage));
    m_methodButton->SetStateMasks(skin->GetImage(kMethodMask), nullptr, nullptr, nullptr);
    AddChild(kMethodX, kMethodY, m_methodButton.get(), 0, 0);
    // The button's rectangle is copied for hit tests; without input methods it stays empty and
    // HandleEvent never tests it.
    m_methodRect = m_methodButton->GetRect();

    m_methodMenu = std::make_unique<UIMenu>(kMethodMenuId, kMenuWidth, kMenuRowHeight, kMethodCommand);
    m_methodMenu->SetListener(this);
    AddInputMethodItems(m_methodMenu.get());
    // With 3 items the list is 63 high, so m_menuRect becomes {112, 234, 120, 63}: its foot stays
    // at 297, just above the button at y 301.
    const int32_t menuHeight = int32_t(kMenuRowHeight * m_methodMenu->GetItemCount());
    m_menuRect = Rect{kMenuX, kMenuBottom - menuHeight, int32_t(kMenuWidth), menuHeight};
}

KVMagAddMark::~KVMagAddMark()
{
    // The list is a child only while shown, so it is detached only then, before m_methodMenu
    // releases it.
    if (m_menuShown)
        RemoveChild(m_methodMenu.get(), 0, 0);
}

int KVMagAddMark::Store()
{
    const char16_t* text = KVEditor::GetInstance().GetText(kNameIndex);
    // A bookmark needs a name: the dialog stays open until one is typed.
    if (!text || !text[0]) {
        m_nameRequired = 1;
        Invalidate();
        return 0;
    }
    m_nameRequired = 0;
    // The box holds at most kMaxName characters; whatever lies beyond is left out.
    char16_t name[kMaxName + 1] = {};
    // The buffer is zeroed first, so a 20-unit text keeps its first 16 units and still ends in a
    // terminator.
    for (uint32_t i = 0; i < kMaxName && text[i]; ++i)
        name[i] = text[i];
    // Store returns 1 even when AddBookmark fails, so the dialog closes either way; WasStored
    // tells the two cases apart.
    m_stored = AppController::Instance().AddBookmark(m_magazineId, name, m_pageIndex);
    if (m_stored)
        ActivityRecord::Instance().CountEvent(ActivityRecord::kBookmarkAdded);
    return 1;
}

void KVMagAddMark::ShowMethodMenu(int show)
{
    // The guards keep the list from being added or removed twice for the same state.
    if (show && !m_menuShown)
        AddChild(m_menuRect.x, m_menuRect.y, m_methodMenu.get(), 0, 0);
    else if (!show && m_menuShown)
        RemoveChild(m_methodMenu.get(), 0, 0);
    m_menuShown = show ? 1 : 0;
    // The input-panel message is posted on every call, whether the state changed or not.
    PostUiMessage(kMsgInputPanel, 1, 0);
}

// The soft keys and the two button rectangles work in every build; the rest belongs to
// the input-method list, and without one an event is left unconsumed.
int KVMagAddMark::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Whether input methods exist decides which unclaimed events still count as consumed.
    const int methods = m_methodButton != nullptr;
    if (code == kEventKeyUp) {
        // While the list is open, every key except the two soft keys goes to the list.
        if (m_menuShown && p1 != int32_t(kKeySoftLeft) && p1 != int32_t(kKeySoftRight))
            return m_methodMenu->HandleEvent(code, p1, p2, tick), 1;
        // The left soft key closes only if Store accepts the name; the right one always closes;
        // other keys never do. With an empty box, Store returns 0, sets m_nameRequired and the
        // dialog stays open.
        if (p1 == int32_t(kKeySoftLeft) ? Store() : p1 == int32_t(kKeySoftRight))
            Close();
        return methods || p1 == int32_t(kKeySoftLeft) || p1 == int32_t(kKeySoftRight);
    }
    // Besides pen-up, only key-down, pen-down and pen-move are consumed, and only when input
    // methods exist.
    if (code != kEventPenUp)
        return methods && (code == kEventKeyDown || code == kEventPenDown || code == kEventPenMove);
    // An open list takes the tap before the buttons under it, in its own coordinates: a tap at
    // (150, 250) with the list at (112, 234) reaches it as (38, 16).
    if (m_menuShown && Inside(m_menuRect, p1, p2)) {
        m_methodMenu->HandleEvent(code, p1 - m_menuRect.x, p2 - m_menuRect.y, tick);
    } else if (Inside(GetOkRect(), p1, p2)) {
        if (Store())
            Close();
    } else if (Inside(GetCancelRect(), p1, p2)) {
        Close();
    } else if (methods && Inside(m_methodRect, p1, p2)) {
        // Tapping the method button toggles the list open or shut.
        ShowMethodMenu(!m_menuShown);
        Invalidate();
    } else {
        return methods;
    }
    return 1;
}

int KVMagAddMark::HandleUserMsg(uint32_t code, uint32_t, uint32_t a, uint32_t)
{
    // Any other message returns 0 and is left for others.
    if (code != kNotifyMenuChosen)
        return 0;
    // The message's a value is taken as the chosen input method; the list is then hidden.
    SelectInputMethod(int(a));
    ShowMethodMenu(0);
    Invalidate();
    return 1;
}
