// The option and form pages' input: keys, pen, control notifications, the worker's
// answers, saving the settings and sending the recommendation.
#include "HighLevel.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "InputMethodChoice.h"
#include "KVEditor.h"
#include "KVMain.h"
#include "MainWindow.h"
#include "PrivateSettings.h"
#include "RectHelpers.h"
#include "ServiceHooks.h"
#include "Settings.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIFlash.h"
#include "UIList.h"
#include "UIMenu.h"
#include "UINotifyCodes.h"
#include "UIStatus.h"
#include "WorkerRequests.h"


namespace {

// Where the form's message stands; every new message repaints it.
constexpr Rect kMessageArea{80, 190, 160, 50};

using home::TipText;

// Copies at most units characters and always terminates (out holds units + 1).
uint32_t CopyBounded(char16_t* out, const char16_t* text, uint32_t units)
{
    uint32_t n = 0;
    // A null text gives an empty string; the returned count leaves out the terminator.
    for (; text && n < units && text[n]; ++n)
        out[n] = text[n];
    out[n] = 0;
    return n;
}

int AllDigits(const char16_t* text)
{
    // An empty text counts as all digits; Send checks the length first.
    for (; *text; ++text)
        if (*text < u'0' || *text > u'9')
            return 0;
    return 1;
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------

int HighLevel::SaveOptions(const SavedNotePlace& note)
{
    // Reports failure and saves nothing on a board without settings rows.
    if (!m_options[0])
        return 0;
    DataFolders& folders = DataFolders::Instance();
    AppController& app = AppController::Instance();
    Settings& settings = app.GetSettings();
    // The user's own record first, then the program's.
    const int privateSaved = folders.ChangePrivateSettings([this](PrivateSettings& priv) {
        for (int i = 0; i < m_optionCount; ++i) {
            const uint16_t state = m_options[i]->GetState();
            if (m_optionRows[i].kind == kOptionTextSize)
                priv.textSize = uint8_t(state);
            else if (m_optionRows[i].kind == kOptionAutoLogin)
                priv.autoLogin = state == 0 ? 1 : 0;
        }
    });
    for (int i = 0; i < m_optionCount; ++i) {
        // Each two-way state is saved as state + 1, so 1 or 2, the values LoadOptionStates maps
        // back. For example, state 1 on the storage row stores 2.
        const uint8_t value = uint8_t(m_options[i]->GetState() + 1);
        switch (m_optionRows[i].kind) {
        case kOptionStorage: StoreShared(settings.storageChoice, value); break;
        case kOptionConnectionMode:
            StoreShared(settings.connectionPreference, value);
            // The access-point choice follows the connection mode for this run; the program
            // keeps no file of its own for it.
            app.SetAccessPointId(int8_t(value));
            break;
        case kOptionConnectionType: StoreShared(settings.connectionType, value); break;
        default: break;
        }
    }
    // The program's settings are saved even when the private record failed, so one record may be
    // written without the other.
    const int settingsSaved = app.SaveSettings();
    if (!privateSaved || !settingsSaved) {
        // Not saved: no note that says so, and the button stays for another try.
        ShowInputRow(1);
        return 0;
    }
    // On success the note shows, the save button is disabled and hidden with its label, and the
    // change mark is cleared until the next toggle.
    ShowSavedNote(note);
    m_leftSoft->SetEnabled(0);
    HideInputRow();
    m_changed = 0;
    return 1;
}

void HighLevel::SaveAndFocus()
{
    SaveOptions(SavedNotePlace{96, 260, 100, 50});
    // Focus returns to the first row whether or not the save worked.
    FocusOption(0);
}

void HighLevel::HideInputRow()
{
    m_leftSoft->SetVisible(0, 1);
    m_leftLabel->SetVisible(0, 1);
}

void HighLevel::ShowSavedNote(const SavedNotePlace& note)
{
    // The note is made on the first save and reused after that.
    if (!m_savedNote) {
        m_savedNote = new UIStatus(note.w, note.h);
        m_savedNote->SetEnabled(0);
        const TextStyle style{12, 0, 255, 0, 0, 0};
        m_savedNote->SetLabelStyle(&style);
        m_savedNote->AddItem(TipText(7), nullptr);
        AddChild(note.x, note.y, m_savedNote, 1, 1);
    }
    m_savedNote->SetVisible(1, 1);
}

void HighLevel::HideSavedNote()
{
    // The note is hidden only while it shows, so no repaint is asked for otherwise.
    if (m_savedNote && m_savedNote->IsVisible())
        m_savedNote->SetVisible(0, 1);
}

void HighLevel::FocusOption(int row)
{
    // Any row outside the built ones, such as -1 when there are none, is ignored.
    if (row >= 0 && row < m_optionCount && m_options[row])
        SetFocusedChild(m_options[row], 1);
}

// ---- recommendation form -------------------------------------------------------------------

void HighLevel::ShowFormMessage(int tip)
{
    m_messageTip = tip;
    // Tip 0 clears the message. The fixed area is repainted either way, and PaintContent draws
    // whatever text is set.
    m_message = tip ? TipText(tip) : nullptr;
    InvalidateRect(kMessageArea.x, kMessageArea.y, kMessageArea.w, kMessageArea.h);
}

void HighLevel::Send()
{
    // While a send is under way the boxes are not read again; tip 98 is shown instead.
    if (m_sent) {
        ShowFormMessage(98);
        return;
    }
    KVEditor& editor = KVEditor::GetInstance();
    // Texts are taken one past what the boxes hold, so an over-long one is still seen.
    char16_t name[kBoxUnits + 2];
    char16_t number[kBoxUnits + 2];
    // Each 13-unit buffer takes up to 12 characters plus the terminator.
    CopyBounded(name, editor.GetText(0), kBoxUnits + 1);
    CopyBounded(number, editor.GetText(1), kBoxUnits + 1);
    // A name over 10 characters shows tip 94; an empty name passes this test.
    if (WStrLen(name) > kNameMax) {
        ShowFormMessage(94);
        return;
    }
    // Only plain digits go out as the number: any other character would not survive its
    // cut to 8 bits.
    if (WStrLen(number) != kNumberDigits || !AllDigits(number)) {
        // Exactly 11 digits pass; 10 digits, or 11 characters that include a space, show tip 93.
        ShowFormMessage(93);
        return;
    }
    // The checked texts are kept, so a failed send can restore them in the boxes.
    CopyBounded(m_name, name, kBoxUnits);
    CopyBounded(m_number, number, kBoxUnits);
    // The 17-byte field gets the 11 digits, one byte each, with zeros after them.
    char wire[kNumberField] = {};
    for (uint32_t i = 0; i < kNumberDigits; ++i)
        wire[i] = char(number[i] & 0xFF);
    // The send is marked, tip 33 shown and the boxes hidden before the worker is asked. The
    // worker's answer or error then reaches EndSending through HandleSysMsg.
    m_sent = 1;
    ShowFormMessage(33);
    HideBoxes();
    if (!ServiceHooks::Worker().RequestRecommend(m_name, 1, wire))
        EndSending(97, 1);  // the worker did not take it: nothing is under way
}

void HighLevel::EndSending(int tip, int keepTexts)
{
    // Clearing the mark lets Send run again; the boxes come back with the name box focused.
    m_sent = 0;
    ShowFormMessage(tip);
    // After a failure, keepTexts 1 restores the kept name and number; after a success (tip 92), 0
    // leaves the boxes empty.
    ShowBoxes(keepTexts);
    GiveKeyboard(0);
}

int HighLevel::EraseLastBox()
{
    KVEditor& editor = KVEditor::GetInstance();
    // The box comes from the editor's last focus index. Hidden boxes, or any index other than 0 or
    // 1, mean nothing is erased.
    const int box = editor.GetLastFocusIndex();
    if (!m_boxesShown || box < 0 || box > 1)
        return 0;
    const char16_t* text = editor.GetText(box);
    // An empty box reports 0, so the right soft key then leaves the page.
    if (!text || !text[0])
        return 0;
    editor.SetText(box, u"");
    // The complaint about the text just erased no longer stands.
    constexpr int kComplaintOfBox[2] = {94, 93};
    if (m_messageTip == kComplaintOfBox[box])
        ShowFormMessage(0);
    GiveKeyboard(box);
    return 1;
}

void HighLevel::ToggleInputMenu()
{
    if (m_menuOpen) {
        CloseInputMenu();
        return;
    }
    m_menuOpen = 1;
    m_inputMenu->SetVisible(1, 0);
    m_inputMenu->SetEnabled(1);
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
    // The panel message carries 0 when the menu opens and 1 when it closes; the whole board is
    // repainted each time.
    PostUiMessage(kMsgInputPanel, 0, 0);
}

void HighLevel::CloseInputMenu()
{
    m_menuOpen = 0;
    m_inputMenu->SetEnabled(0);
    m_inputMenu->SetVisible(0, 0);
    InvalidateRect(0, 0, GetRect().w, GetRect().h);
    PostUiMessage(kMsgInputPanel, 1, 0);
}

void HighLevel::ChooseInputMethod(uint32_t item)
{
    SelectInputMethod(int(item));
    CloseInputMenu();
}

// ---- events --------------------------------------------------------------------------------

void HighLevel::GoBack()
{
    // The edit boxes are the platform's, not children of the board: they leave the screen,
    // and give the keys back, now, not when the board is deleted later.
    HideBoxes();
    // The event router goes back to the owner, when there is one, before the board asks to be
    // closed.
    if (m_owner)
        EventRouter::Instance().SetHandler(static_cast<SysMSGInterface*>(m_owner));
    PostUiMessage(screenmsg::kFormBack, 0, 0);
}

void HighLevel::PressLeftSoft(uint32_t tick)
{
    // On the settings page the left key saves at once. Elsewhere a key-up Enter is given to the
    // left button itself, so the key acts as a press of that button.
    if (m_variant == kSettings)
        SaveAndFocus();
    else
        m_leftSoft->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, tick);
}

int HighLevel::HandleKeyUp(int32_t key, int32_t p2, uint32_t tick)
{
    KVEditor& editor = KVEditor::GetInstance();
    switch (uint32_t(key)) {
    case kKeyDown:
        // Down and Up move the keyboard between the name box (0) and the number box (1); the key
        // still goes on to the board's own handling.
        if (m_variant == kRecommend && m_boxesShown && editor.GetFocusIndex() == 0)
            GiveKeyboard(1);
        break;
    case kKeyUp:
        if (m_variant == kRecommend && m_boxesShown && editor.GetFocusIndex() == 1)
            GiveKeyboard(0);
        break;
    case kKeySoftRight:
        // On the form, the right key first erases the text of the last focused box and leaves the
        // page only when nothing was erased. For example, on a filled box the first press erases
        // it and the second goes back.
        if (!(m_variant == kRecommend && EraseLastBox()))
            GoBack();
        break;
    case kKeySoftLeft:
        PressLeftSoft(tick);
        // On the help and form pages the button has taken the key.
        if (m_variant != kSettings)
            return 1;
        break;
    default: break;
    }
    // Every key not returned above also goes through UIBoard's handling.
    return UIBoard::HandleEvent(kEventKeyUp, key, p2, tick);
}

int HighLevel::HandlePenUp(int32_t x, int32_t y, uint32_t tick)
{
    if (m_inputButton) {
        // A tap on the input button opens or closes the menu. While the menu is open, a tap
        // outside it only closes it and goes no further.
        if (HitTestRect(x, y, m_inputButton->GetRect())) {
            ToggleInputMenu();
            return 1;
        }
        if (m_menuOpen && !HitTestRect(x, y, m_inputMenu->GetRect())) {
            CloseInputMenu();
            return 1;
        }
    }
    return UIBoard::HandleEvent(kEventPenUp, x, y, tick);
}

int HighLevel::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyUp)
        return HandleKeyUp(p1, p2, tick);
    if (code == kEventPenUp)
        return HandlePenUp(p1, p2, tick);
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int HighLevel::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    switch (code) {
    case kNotifyButtonClicked:
        // The left button sends on the form and saves on the settings page; on the help pages it
        // does nothing here.
        if (id == kRightSoftId)
            GoBack();
        else if (id == kLeftSoftId && m_variant == kRecommend)
            Send();
        else if (id == kLeftSoftId && m_options[0])
            SaveAndFocus();
        return 1;
    case kNotifyToggleChanged:
        ShowInputRow(1);
        return 1;
    case kNotifyToggleUp:
        // Up from the focused first row posts kFocusLast, which HandleSysMsg turns into focus on
        // the last row. The router is taken back first, so this board receives it.
        if (m_options[0] && id == m_optionRows[0].id && m_options[0]->IsFocused()) {
            EventRouter::Instance().SetHandler(this);
            PostUiMessage(screenmsg::kFocusLast, 0, 0);
        }
        return 1;
    case kNotifyToggleDown:
        // Down from the focused last row wraps to the first row in the same way.
        if (m_optionCount && id == m_optionRows[m_optionCount - 1].id &&
            m_options[m_optionCount - 1]->IsFocused()) {
            EventRouter::Instance().SetHandler(this);
            PostUiMessage(screenmsg::kFocusFirst, 0, 0);
        }
        return 1;
    case kNotifyListUp:
    case kNotifyListDown:
        // Up and down read the list's own selection; enter and tap carry the row in a.
        if (id == kTopicListId && m_topics)
            ShowTopicOfRow(m_topics->GetSelection());
        return 1;
    case kNotifyListEnter:
    case kNotifyListTapped:
        if (id == kTopicListId)
            ShowTopicOfRow(int(a));
        return 1;
    case kNotifyScrollPosition:
        OnScrollPosition(a);
        return 1;
    case kNotifyMenuChosen:
        if (id == kInputMenuCommand && m_inputMenu)
            ChooseInputMethod(a);
        return 1;
    default: return 0;
    }
}

int HighLevel::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t)
{
    switch (code) {
    case screenmsg::kFocusFirst: FocusOption(0); break;
    // With no rows this asks for row -1, which FocusOption ignores.
    case screenmsg::kFocusLast: FocusOption(m_optionCount - 1); break;
    case notify::kError:
        // Only a failed recommend on the form ends the send, with tip 97 and the texts restored.
        if (notify::FailedRequest(wParam, lParam) == request::kRecommend && m_variant == kRecommend)
            EndSending(97, 1);
        break;
    case notify::kRecommendSent:
        if (m_variant == kRecommend)
            EndSending(92, 0);
        break;
    case notify::kReadingPage:
    // Either notification cancels the worker's reading download, whatever the variant.
    case notify::kAccountDataReady: ServiceHooks::Worker().CancelReadingDownload(); break;
    case kMsgUiTimerExpired:
        // Only the busy timer counts. It takes the router back, then animates the flash only while
        // the flash is marked running.
        if (wParam == kBusyTimerId) {
            EventRouter::Instance().SetHandler(this);
            if (m_flashRunning && m_flash)
                m_flash->Animate();
        }
        break;
    default: break;
    }
    // Every system message counts as handled, whether known or not.
    return 1;
}
