#include "HighLevelReduced.h"

#include "AppController.h"
#include "BottomTimer.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HighLevelReducedLayout.h"
#include "HomeCommon.h"
#include "ImageCell.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "RectHelpers.h"
#include "ReducedGeometry.h"
#include "ServiceHooks.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

namespace {

using namespace reduced_options;

// The three options: text size, storage place, connection type.
constexpr HighLevel::OptionRow kRows[HighLevelReduced::kReducedOptions] = {
    {5621, 54, 80, 38, 70, 52, 56, 7, 5, HighLevel::kOptionTextSize},
    {5622, 55, 80, 86, 70, 52, 104, 59, 60, HighLevel::kOptionStorage},
    {5623, 56, 80, 134, 70, 52, 152, 0, 0, HighLevel::kOptionConnectionType},
};
// Each option has half the box: wide enough that "CMWAP" ends a few pixels before the second
// option's circle, and "CMNET" after it still inside the frame.
constexpr HighLevel::OptionSizes kSizes{25, 120, 20};
constexpr HighLevel::SoftKeyPlaces kSoftKeys{36, 14, 1, 207, 138, 207, 6, 208, 143, 208};
constexpr HighLevel::SavedNotePlace kSavedNote{73, 177, 100, 25};

constexpr Rect kContent{30, 31, 146, 176};  // right of the topic list, above the bar
constexpr int kTopicTips[HighLevelReduced::kTopics] = {73, 74, 75};
constexpr int kExplanationTips[3] = {35, 36, 37};
constexpr int kRowLabelTips[HighLevelReduced::kRowLabels] = {38, 39, 40, 41, 76};
// The explanation's rows, below the list base.
constexpr int32_t kRowLabelBelowBase[HighLevelReduced::kRowLabels] = {0, 17, 30, 43, 58};

uint32_t Units(const char16_t* text)
{
    uint32_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

UIStatus* MakeText(int32_t w, int32_t h, const char16_t* text)
{
    auto* status = new UIStatus(w, h);
    status->SetEnabled(0);
    const TextStyle style{12, 0, 17, 17, 17, 0};
    status->SetLabelStyle(&style);
    status->AddItem(text, nullptr);
    return status;
}

}  // namespace

HighLevel* HighLevelReduced::Make(KVMain* owner, int)
{
    return new HighLevelReduced(owner);
}

HighLevelReduced::HighLevelReduced(KVMain* owner) : HighLevel(owner, kSettings, kPageW, kPageH)
{
    m_background = new UIStatic(this, kBackgroundId, kPageW, 208);
    AddChild(0, 0, m_background, 0, 1);
    m_background->SetEnabled(0);
    CreateSoftKeyBar(kSoftKeys);
    // The topic list comes before the options: Right from it moves on to the first option.
    CreateTopicList();
    BuildOptionRows(kRows, kReducedOptions, kSizes);
    CreateClockStrip(5, 207);
    m_clock->SetClockPlace(kClockX, kClockY);
    SetListener(this);
    ServiceHooks::Worker().PostRequest(request::kAccountData, 0, 0, 2);
}

HighLevelReduced::~HighLevelReduced()
{
    // The shared part deletes what it made; the controls of these pages go first, taken
    // off the board before they are deleted.
    ClearChildren();
    delete m_accountList;
    delete m_explanation;
    for (UIStatus* label : m_rowLabels)
        delete label;
    delete[] m_explanationText;
}

void HighLevelReduced::CreateTopicList()
{
    m_topics = new UIList(kTopicListId, 26, 130, kTopicIconW, kTopicIconH, UIList::kIconLeft);
    m_topics->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
    const TextStyle style{12, 0, 17, 17, 17, 0};
    m_topics->SetTextStyle(&style);
    m_topics->SetNextFocusKey(int16_t(kKeyRight));
    for (int tip : kTopicTips)
        m_topics->AddItem(home::TipText(tip), nullptr, nullptr, nullptr, nullptr, nullptr);
    AddChild(4, 35, m_topics, 0, 1);
    FocusTopics();
}

int HighLevelReduced::GetTopic() const
{
    return m_topics ? m_topics->GetSelection() : -1;
}

void HighLevelReduced::FocusTopics()
{
    if (m_topics)
        SetFocusedChild(m_topics, 1);
}

// ---- pages --------------------------------------------------------------------------------

void HighLevelReduced::HideSettingsForm()
{
    for (int i = 0; i < m_optionCount; ++i) {
        if (!m_options[i] || !m_optionLabels[i])
            continue;
        m_options[i]->SetEnabled(0);
        m_options[i]->SetVisible(0, 0);
        m_optionLabels[i]->SetVisible(0, 0);
    }
    HideSaveButton();
}

// Hidden, the save button takes neither the soft key nor a tap.
void HighLevelReduced::HideSaveButton()
{
    m_leftSoft->SetEnabled(0);
    HideInputRow();
}

void HighLevelReduced::ShowSettingsPage(int showButton)
{
    BuildOptionRows(kRows, kReducedOptions, kSizes);
    if (showButton && m_changed)
        ShowInputRow(0);
}

void HighLevelReduced::HideAccountList()
{
    if (m_accountList && m_accountList->IsVisible())
        m_accountList->SetVisible(0, 0);
}

void HighLevelReduced::ShowAccountPage()
{
    ServiceHooks::Worker().PostRequest(request::kAccountData, 0, 0, 2);
    if (GetTopic() != kTopicAccount)
        return;
    if (!m_accountList) {
        m_accountList = new UIList(kAccountListId, 120, 170, 0, 0, UIList::kIconLeft);
        uint32_t width = 120, width2 = 0;
        m_accountList->ExchangeCellSize(&width, &width2);
        m_accountList->SetHighlightColours(MakeColour(255, 255, 255), MakeColour(214, 236, 254));
        const TextStyle style{12, 0, 17, 17, 17, 0};
        m_accountList->SetTextStyle(&style);
        m_accountList->SetEnabled(0);
        AddChild(48, 31, m_accountList, 0, 1);
    }
    while (m_accountList->GetItemCount() > 0)
        m_accountList->RemoveItem(0);
    if (!m_accountList->IsVisible())
        m_accountList->SetVisible(1, 0);
    account::FillLines(m_accountLines);
    for (const auto& line : m_accountLines)
        m_accountList->AddItem(line, nullptr, nullptr, nullptr, nullptr, nullptr);
    InvalidateRect(kContent.x, kContent.y, kContent.w, kContent.h);
}

void HighLevelReduced::ShowExplanationPage()
{
    if (!m_explanation) {
        // The three texts joined, each cut to what is left of the buffer.
        uint32_t total = 0;
        for (int tip : kExplanationTips)
            total += Units(home::TipText(tip));
        if (total > kExplanationMax)
            total = kExplanationMax;
        m_explanationText = new char16_t[total + 1];
        m_explanationText[0] = 0;
        for (int tip : kExplanationTips)
            home::Append(m_explanationText, total + 1, home::TipText(tip));
        m_explanation = MakeText(139, 110, m_explanationText);
        AddChild(32, 35, m_explanation, 0, 1);
        for (int i = 0; i < kRowLabels; ++i) {
            m_rowLabels[i] = MakeText(kRowLabelW, kRowLabelH, home::TipText(kRowLabelTips[i]));
            AddChild(35, ReducedListBase() + kRowLabelBelowBase[i], m_rowLabels[i], 0, 1);
        }
    }
    m_explanation->SetVisible(1, 0);
    for (UIStatus* label : m_rowLabels)
        label->SetVisible(1, 0);
}

void HighLevelReduced::HideExplanationPage()
{
    if (!m_explanation)
        return;
    m_explanation->SetVisible(0, 0);
    for (UIStatus* label : m_rowLabels)
        label->SetVisible(0, 0);
}

// A switch by activation hides both other pages; a move of the selection only the page
// of the row it came from (the list moves one row, and wraps from the last to the first).
void HighLevelReduced::SwitchTopic(int row, Switch how)
{
    HideSavedNote();
    switch (row) {
    case kTopicSettings:
        if (how != kMoveDown)
            HideAccountList();
        if (how != kMoveUp)
            HideExplanationPage();
        ShowSettingsPage(how != kMoveDown);
        break;
    case kTopicAccount:
        if (how == kMoveUp)
            HideSaveButton();
        else
            HideSettingsForm();
        if (how != kMoveDown)
            HideExplanationPage();
        ShowAccountPage();
        break;
    case kTopicExplanation:
        // Up onto the last row does not happen (the list does not wrap upwards); were it to,
        // it is taken as a jump.
        if (how != kMoveDown)
            HideSettingsForm();
        HideAccountList();
        ShowExplanationPage();
        break;
    default: return;
    }
    InvalidateRect(kContent.x, kContent.y, kContent.w, kContent.h);
}

// ---- input --------------------------------------------------------------------------------

void HighLevelReduced::PressSave()
{
    if (GetTopic() == kTopicSettings)
        SaveOptions(kSavedNote);
    FocusTopics();
}

int HighLevelReduced::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    if (code == kEventKeyUp && p1 == int32_t(kKeySoftRight)) {
        GoBack();
        return UIBoard::HandleEvent(code, p1, p2, tick);
    }
    if (code == kEventKeyUp && p1 == int32_t(kKeySoftLeft)) {
        // The left soft key is the save button's Enter, while the button is there to press.
        if (!m_leftSoft->IsVisible() || !m_leftSoft->IsEnabled())
            return 1;
        return m_leftSoft->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, tick);
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int HighLevelReduced::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    switch (code) {
    case kNotifyButtonClicked:
        if (id == kRightSoftId)
            GoBack();
        else if (id == kLeftSoftId)
            PressSave();
        return 1;
    case kNotifyToggleChanged: ShowInputRow(1); return 1;
    case kNotifyToggleLeft:
        for (int i = 0; i < m_optionCount; ++i)
            if (m_options[i] && m_options[i]->IsFocused()) {
                FocusTopics();
                break;
            }
        return 1;
    case kNotifyToggleUp:
        if (m_options[0] && id == kRows[0].id && m_options[0]->IsFocused()) {
            EventRouter::Instance().SetHandler(this);
            PostUiMessage(screenmsg::kFocusLast, 0, 0);
        }
        return 1;
    case kNotifyToggleDown: {
        const int last = m_optionCount - 1;
        if (last >= 0 && m_options[last] && id == kRows[last].id && m_options[last]->IsFocused()) {
            EventRouter::Instance().SetHandler(this);
            PostUiMessage(screenmsg::kFocusFirst, 0, 0);
        }
        return 1;
    }
    case kNotifyListUp:
    case kNotifyListDown:
        if (id == kTopicListId)
            SwitchTopic(GetTopic(), code == kNotifyListUp ? kMoveUp : kMoveDown);
        return 1;
    case kNotifyListEnter:
    case kNotifyListTapped:
        if (id == kTopicListId)
            SwitchTopic(int(a), kActivate);
        return 1;
    default: return 0;
    }
}

int HighLevelReduced::HandleSysMsg(uint32_t code, uint32_t, uint32_t, uint32_t)
{
    switch (code) {
    case screenmsg::kFocusFirst: FocusOption(0); break;
    case screenmsg::kFocusLast: FocusOption(m_optionCount - 1); break;
    case notify::kAccountDataReady:
        ShowAccountPage();
        ServiceHooks::Worker().CancelReadingDownload();
        break;
    case notify::kReadingPage: ServiceHooks::Worker().CancelReadingDownload(); break;
    default: break;
    }
    return 1;
}

// ---- painting -----------------------------------------------------------------------------

// A whole redraw paints the whole page, bar included.
void HighLevelReduced::Show(const Painter& painter)
{
    ShowRect(painter.WithClip(Rect{0, 0, kPageW, kPageH}));
}

// The first paint covers the whole page (the home screen was drawn there before); the
// backdrop picture lies over the page above the bar, as on the full-screen pages of the
// other builds, then the frame around it.
PageLook HighLevelReduced::Look() const
{
    PageLook look;
    look.page = {0, 0, kPageW, kPageH};
    look.wholeFirstPaint = true;
    look.clipToPage = true;
    look.backdrop = LayoutColourRef(1);
    look.picture = home::Skin(217);
    look.pictureArea = {0, 0, kPageW, 208};
    look.bar = PageBar::kBuildBar;
    return look;
}

void HighLevelReduced::PaintContent(const Painter& painter)
{
    const uint32_t line = MakeColour(156, 204, 244);
    painter.DrawLine(29, 31, 29, 206, line);
    painter.DrawLine(4, 30, 173, 30, line);
    const TextStyle title{14, 0, 17, 17, 17, 0};
    painter.DrawString(80, 10, home::UiText(47), &title);
}
