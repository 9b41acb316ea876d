/*
 * Builds the menu's option and form board in one of three variants over a full-screen page. It
 * lays down a background and a two-button soft-key bar, then adds the settings rows, the help
 * topic list with its text blocks, or the recommendation form's two edit boxes, plus an optional
 * clock strip. A build may swap the build table and the maker through file-level pointers: Make
 * reads the maker and the constructor reads the table. The settings, topic and form builders can
 * run again on an existing board and then reuse the controls they already made. The events source
 * handles events, saving and sending, using the state set up here.
 */
#include "HighLevel.h"

#include "AppController.h"
#include "BottomTimer.h"
#include "DataFolders.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "InputMethodChoice.h"
#include "KVEditor.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "LayoutTable.h"
#include "PrivateSettings.h"
#include "RectHelpers.h"
#include "ServiceHooks.h"
#include "Settings.h"
#include "SharedByte.h"
#include "UIButton.h"
#include "UICheckBoxHL.h"
#include "UIFlash.h"
#include "UIList.h"
#include "UIMenu.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "WorkerRequests.h"

namespace {

// Skin images.
constexpr uint32_t kSoftImage = 242;
constexpr uint32_t kSoftFocusImage = 243;
constexpr uint32_t kSoftMask = 244;
constexpr uint32_t kOptionImageA = 233;
constexpr uint32_t kOptionImageB = 231;
constexpr uint32_t kOptionMask = 234;
constexpr uint32_t kInputImage = 239;
constexpr uint32_t kInputMask = 240;
constexpr uint32_t kMenuNormalTile = 215;
constexpr uint32_t kMenuSelectedTile = 214;

constexpr int32_t kMenuItemH = 21;
constexpr int32_t kMenuW = 36;
constexpr int32_t kInputX = 112;
constexpr int32_t kInputY = 301;
// The top of the bottom bar; the input menu opens up to it and the clock strip sits on it.
constexpr int32_t kBarTop = 299;

// The settings rows.
constexpr HighLevel::OptionRow kOptionRows[HighLevel::kOptions] = {
    {5621, 54, 96, 56, 70, 66, 76, 7, 5, HighLevel::kOptionTextSize},
    {5622, 55, 96, 106, 70, 66, 124, 59, 60, HighLevel::kOptionStorage},
    {5623, 56, 96, 156, 70, 66, 174, 0, 0, HighLevel::kOptionConnectionMode},
    {5625, 58, 86, 206, 76, 66, 224, 61, 62, HighLevel::kOptionAutoLogin},
};
// Every settings row uses these sizes: label height 25, check box 120 by 20.
constexpr HighLevel::OptionSizes kOptionSizes{25, 120, 20};
// In SoftKeyPlaces order: buttons 36 by 21, left button at (6, 298), right button at (199, 298),
// left label at (12, 303), right label at (204, 303).
constexpr HighLevel::SoftKeyPlaces kSoftKeys{36, 21, 6, 298, 199, 298, 12, 303, 204, 303};

// The help pages' text blocks in group order.
struct Block {
    int group;
    int help;
    int32_t x, y, w, h;
};
// Each block has its group, its help text index, its place and its size. ShowGroup and HideGroup
// scan the whole table by group. Help texts 17 and 18 each appear in groups C and D, once as a
// block in each group.
constexpr Block kBlockTable[HighLevel::kBlocks] = {
    {HighLevel::kGroupA, 6, 68, 16, 162, 126},
    {HighLevel::kGroupB, 7, 68, 16, 162, 54},  {HighLevel::kGroupB, 8, 68, 68, 162, 18},
    {HighLevel::kGroupB, 9, 68, 88, 162, 35},
    {HighLevel::kGroupC, 10, 64, 16, 170, 17}, {HighLevel::kGroupC, 11, 64, 34, 170, 36},
    {HighLevel::kGroupC, 12, 64, 52, 170, 36}, {HighLevel::kGroupC, 13, 64, 70, 174, 36},
    {HighLevel::kGroupC, 16, 64, 88, 155, 90}, {HighLevel::kGroupC, 17, 64, 175, 165, 36},
    {HighLevel::kGroupC, 18, 64, 194, 155, 90},
    {HighLevel::kGroupD, 17, 64, 16, 155, 16}, {HighLevel::kGroupD, 18, 64, 36, 155, 108},
    {HighLevel::kGroupE, 19, 68, 16, 162, 16}, {HighLevel::kGroupE, 20, 68, 36, 162, 16},
    {HighLevel::kGroupE, 21, 68, 54, 162, 32},
    {HighLevel::kGroupF, 22, 68, 16, 162, 96}, {HighLevel::kGroupF, 23, 68, 118, 162, 80},
    {HighLevel::kGroupG, 24, 68, 16, 162, 80},
};
// The topic list's rows (help texts) and the group each row opens.
constexpr int kTopicTexts[HighLevel::kTopics] = {2, 0, 1, 3, 4, 5};
// Row i of the topic list shows help text kTopicTexts[i] and opens group kTopicGroups[i]. For
// example, row 0 shows text 2 and opens group C, the page BuildTopicPages starts on.
constexpr int kTopicGroups[HighLevel::kTopics] = {HighLevel::kGroupC, HighLevel::kGroupA, HighLevel::kGroupB,
                                                  HighLevel::kGroupE, HighLevel::kGroupF, HighLevel::kGroupG};

// The form's boxes.
constexpr int32_t kBoxX = 55;
constexpr int32_t kBoxY[2] = {74, 135};
constexpr int32_t kBoxW = 140;
constexpr int32_t kBoxH = 24;
constexpr int kBoxLabelTips[2] = {104, 105};
constexpr int32_t kBoxLabelX = 195;
constexpr int32_t kBoxLabelY[2] = {80, 141};

// Every board reads the Pocket PC table until a build installs its own.
const HighLevel::BuildTable* g_build = &HighLevel::kPocketPc;
// Null means Make builds the shared HighLevel itself.
HighLevel::Maker g_maker = nullptr;

using home::Skin;

Rect ScreenArea()
{
    return AppController::Instance().GetScreenArea();
}

// Builds a disabled status control holding one text, used as a plain label; a null style leaves
// the label style as UIStatus sets it.
UIStatus* MakeText(int32_t w, int32_t h, const char16_t* text, const TextStyle* style)
{
    auto* status = new UIStatus(w, h);
    status->SetEnabled(0);
    if (style)
        status->SetLabelStyle(style);
    status->AddItem(text, nullptr);
    return status;
}

}  // namespace

const HighLevel::BuildTable HighLevel::kPocketPc{.inputMethods = true, .clockStrip = false};

void HighLevel::InstallBuildTable(const BuildTable& table)
{
    // Only the pointer is kept, so the table passed in must outlive every board made after this
    // call.
    g_build = &table;
}

const HighLevel::BuildTable& HighLevel::GetBuildTable()
{
    return *g_build;
}

void HighLevel::InstallMaker(Maker maker)
{
    g_maker = maker;
}

HighLevel* HighLevel::Make(KVMain* owner, int variant)
{
    // An installed maker builds the whole board; otherwise the shared pages are made.
    return g_maker ? g_maker(owner, variant) : new HighLevel(owner, variant);
}

// The board becomes the event router's handler before any control is built. GoBack later hands the
// router back to the owner, and the destructor clears this board from it.
HighLevel::HighLevel(KVMain* owner, int variant, int32_t w, int32_t h)
    : UIBoard(kBoardId, 0, 0, 0, 1), m_owner(owner), m_variant(uint16_t(variant))
{
    EventRouter::Instance().SetHandler(this);
    SetSize(w, h);
}

// Builds in a fixed order: the input-method controls (made here, placed later), the background,
// the soft keys, the variant's own page, the clock strip, and last a request to the worker for the
// account data.
HighLevel::HighLevel(KVMain* owner, int variant)
    : HighLevel(owner, variant, ScreenArea().w, ScreenArea().h)
{
    if (m_variant == kRecommend && GetBuildTable().inputMethods)
        CreateInputMethodControls();
    m_background = new UIStatic(this, kBackgroundId, ScreenArea().w, ScreenArea().h);
    AddChild(0, 0, m_background, 0, 1);
    m_background->SetEnabled(0);
    CreateSoftKeyBar();
    switch (m_variant) {
    case kSettings: BuildSettingsForm(); break;
    case kHelp: BuildTopicPages(); break;
    case kRecommend:
        BuildTwoFieldForm();
        if (m_inputButton) {
            AddChild(kInputX, kInputY, m_inputButton, 0, 1);
            // The menu opens upward from the bar: its top is kBarTop minus one row per method. For
            // example, three methods put it at 299 - 63 = 236, so it ends right on the bar.
            AddChild(kInputX, kBarTop - kMenuItemH * int32_t(m_inputCount), m_inputMenu, 0, 1);
            // Starts hidden and disabled until ToggleInputMenu opens it.
            m_inputMenu->SetEnabled(0);
            m_inputMenu->SetVisible(0, 0);
        }
        break;
    default: break;
    }
    if (GetBuildTable().clockStrip)
        CreateClockStrip(0, kBarTop);
    SetListener(this);
    // Asked for on every board built here, whatever the variant; HandleSysMsg cancels the reading
    // download when the account data arrives.
    ServiceHooks::Worker().PostRequest(request::kAccountData, 0, 0, 2);
}

HighLevel::~HighLevel()
{
    // The edit boxes belong to the shared editor, not to the board, so they are hidden first.
    // HideBoxes does nothing if GoBack already hid them.
    HideBoxes();
    EventRouter::Instance().ClearHandler(this);
    ClearChildren();
    delete m_background;
    delete m_leftSoft;
    delete m_rightSoft;
    delete m_leftLabel;
    delete m_rightLabel;
    for (int i = 0; i < kOptions; ++i) {
        delete m_options[i];
        delete m_optionLabels[i];
    }
    delete m_savedNote;
    delete m_topics;
    for (UIStatus* block : m_blocks)
        delete block;
    for (UIStatus* label : m_boxLabels)
        delete label;
    delete m_inputButton;
    delete m_inputMenu;
    delete m_clock;
    if (m_flashRunning)
        delete m_flash;
}

void HighLevel::CreateInputMethodControls()
{
    m_inputButton = new UIButton(kInputButtonId, 16, 16, 1, Skin(kInputImage));
    m_inputButton->SetStateMasks(Skin(kInputMask), nullptr, nullptr, nullptr);
    m_inputMenu = new UIMenu(kInputMenuId, kMenuW, kMenuItemH, kInputMenuCommand);
    m_inputCount = uint32_t(AddInputMethodItems(m_inputMenu));
    // The menu is one 21-pixel row high per method the platform offers, so with no methods it has
    // zero height.
    m_inputMenu->SetSize(kMenuW, kMenuItemH * int32_t(m_inputCount));
    UIMenuStyles styles;
    styles.main.size = styles.shadow.size = 12;
    styles.main.r = 37, styles.main.g = 71, styles.main.b = 113;
    styles.shadow.r = 32, styles.shadow.g = 132, styles.shadow.b = 67;
    m_inputMenu->SetTextStyles(&styles);
    // Row images are set only when there is at least one row.
    if (m_inputCount)
        m_inputMenu->SetRowImages(0, Skin(kMenuNormalTile), Skin(kMenuSelectedTile), nullptr, nullptr,
                                  UIMenu::kMiddleRows, nullptr);
}

void HighLevel::CreateSoftKeyBar()
{
    CreateSoftKeyBar(kSoftKeys);
}

void HighLevel::CreateSoftKeyBar(const SoftKeyPlaces& places)
{
    // Both buttons are made alike from the same skin images and masks; only their ids tell them
    // apart.
    for (UIButton** slot : {&m_leftSoft, &m_rightSoft}) {
        auto* button = new UIButton(slot == &m_leftSoft ? kLeftSoftId : kRightSoftId, places.buttonW, places.buttonH,
                                    1, Skin(kSoftImage), Skin(kSoftFocusImage));
        button->SetStateMasks(Skin(kSoftMask), Skin(kSoftMask), Skin(kSoftMask), Skin(kSoftMask));
        *slot = button;
    }
    AddChild(places.leftX, places.leftY, m_leftSoft, 0, 1);
    AddChild(places.rightX, places.rightY, m_rightSoft, 0, 1);
    m_rightLabel = MakeText(36, 18, home::UiText(10), nullptr);
    m_leftLabel = MakeText(36, 18, home::UiText(43), nullptr);
    AddChild(places.rightLabelX, places.rightLabelY, m_rightLabel, 0, 1);
    AddChild(places.leftLabelX, places.leftLabelY, m_leftLabel, 0, 1);
}

void HighLevel::BuildSettingsForm()
{
    BuildOptionRows(kOptionRows, kOptions, kOptionSizes);
    // The first option shows its focus from the start: keys alone must see where they act.
    SetFocusedChild(m_options[0], 1);
}

void HighLevel::BuildOptionRows(const OptionRow* rows, int count, const OptionSizes& sizes)
{
    // Run again on a board whose rows exist, it only shows and enables them. The stored states are
    // not read back, so the check boxes keep whatever states they had.
    if (m_options[0]) {
        for (int i = 0; i < m_optionCount; ++i) {
            m_optionLabels[i]->SetVisible(1, 0);
            m_options[i]->SetVisible(1, 0);
            m_options[i]->SetEnabled(1);
        }
        return;
    }
    m_optionRows = rows;
    // The count is kept between 0 and kOptions, so the loops stay inside the fixed arrays: 6
    // becomes 4 and -1 becomes 0.
    m_optionCount = count < 0 ? 0 : count > kOptions ? kOptions : count;
    for (int i = 0; i < m_optionCount; ++i) {
        const OptionRow& row = rows[i];
        m_optionLabels[i] = MakeText(row.labelW, sizes.labelH, home::UiText(row.label), nullptr);
        AddChild(row.labelX, row.labelY, m_optionLabels[i], 0, 1);
        auto* option = new UICheckBoxHL(row.id, sizes.optionW, sizes.optionH);
        // A choice text of 0 takes a fixed connection name instead of a UI text; the
        // connection-mode row uses this for both choices.
        option->SetContent(Skin(kOptionImageA), Skin(kOptionImageB), Skin(kOptionMask),
                           row.first ? home::UiText(row.first) : u"CMWAP", row.second ? home::UiText(row.second) : u"CMNET");
        // Only the first row steps back with Left; every other row uses Up, and every row moves on
        // with Down.
        option->SetPrevFocusKey(int16_t(i == 0 ? kKeyLeft : kKeyUp));
        option->SetNextFocusKey(int16_t(kKeyDown));
        AddChild(row.optionX, row.optionY, option, 0, 1);
        m_options[i] = option;
    }
    // The stored states are read only on this first build.
    LoadOptionStates();
}

void HighLevel::LoadOptionStates()
{
    const PrivateSettings* priv = DataFolders::Instance().GetPrivateSettings();
    const Settings& settings = AppController::Instance().GetSettings();
    // The stored bytes may hold values the two-way options do not show (a text size step
    // of 2, a storage choice or connection type not yet set, one of the dial-up entry
    // types); each is brought into the option's range.
    for (int i = 0; i < m_optionCount; ++i) {
        uint16_t state = 0;
        // Worked cases: a text size byte of 2 gives state 1. A connection preference of 1 gives (1
        // + 1) % 2 = 0, of 2 gives 1, and of 0 gives 1. An automatic-login word of 0 gives state
        // 1. SaveOptions writes state + 1 back, so preferences 1 and 2 come through a load and a
        // save unchanged.
        switch (m_optionRows[i].kind) {
        case kOptionTextSize: state = priv->textSize ? 1 : 0; break;
        // Any storage choice from kStorageCard up shows as state 1; lower values show as state 0.
        case kOptionStorage: state = LoadShared(settings.storageChoice) >= Settings::kStorageCard ? 1 : 0; break;
        case kOptionConnectionMode: state = uint16_t((LoadShared(settings.connectionPreference) + 1) % 2); break;
        case kOptionAutoLogin: state = priv->autoLogin == 0 ? 1 : 0; break;
        case kOptionConnectionType:
            state = LoadShared(settings.connectionType) == Settings::kConnectionWap ? 0 : 1;
            break;
        }
        m_options[i]->SetState(state);
    }
}

// The topic list and every text block are made only once, with all blocks hidden. Each call, first
// or later, then focuses the list and shows group C, the page of the list's first row.
void HighLevel::BuildTopicPages()
{
    if (!m_topics) {
        m_topics = new UIList(kTopicListId, 55, 150, 15, 16, UIList::kIconLeft);
        m_topics->SetHighlightColours(MakeColour(132, 188, 255), MakeColour(204, 204, 204));
        const TextStyle rowStyle{12, 0, 17, 17, 17, 0};
        m_topics->SetTextStyle(&rowStyle);
        m_topics->SetHighlightIndent(3);
        m_topics->SetNextFocusKey(int16_t(kKeyRight));
        for (int text : kTopicTexts)
            m_topics->AddItem(AppController::Instance().GetHelpText(text), nullptr, nullptr, nullptr, nullptr,
                              nullptr);
        AddChild(7, 16, m_topics, 0, 1);
        const TextStyle blockStyle{12, 0, 17, 17, 17, 0};
        for (int i = 0; i < kBlocks; ++i) {
            const Block& b = kBlockTable[i];
            // Blocks are made in table order, so m_blocks[i] always matches kBlockTable[i] for
            // ShowGroup and HideGroup.
            m_blocks[i] = MakeText(b.w, b.h, AppController::Instance().GetHelpText(b.help), &blockStyle);
            m_blocks[i]->SetVisible(0, 0);
            AddChild(b.x, b.y, m_blocks[i], 0, 1);
        }
    }
    // The list shows its focus colours from the start, as the options do.
    SetFocusedChild(m_topics, 1);
    ShowGroup(kGroupC);
}

void HighLevel::HideGroup(int group)
{
    // Blocks not made yet are passed over, so this may run before BuildTopicPages.
    for (int i = 0; i < kBlocks; ++i)
        if (kBlockTable[i].group == group && m_blocks[i])
            m_blocks[i]->SetVisible(0, 0);
}

void HighLevel::ShowGroup(int group)
{
    // Nothing happens before the topic list exists or for a group outside 0 to kGroups - 1; the
    // shown group then stays as it was.
    if (!m_topics || group < 0 || group >= kGroups)
        return;
    for (int g = 0; g < kGroups; ++g)
        if (g != group)
            HideGroup(g);
    for (int i = 0; i < kBlocks; ++i)
        if (kBlockTable[i].group == group)
            m_blocks[i]->SetVisible(1, 0);
    m_shownGroup = group;
    // Repaints only the text side, right of the divider at x 62. The area starts at (63, 6), is
    // the screen width less 68 wide and 293 high; on a 240-pixel screen it is 172 wide.
    InvalidateRect(63, 6, ScreenArea().w - 68, kBarTop - 6);
}

void HighLevel::ShowTopicOfRow(int row)
{
    // Any saved note is hidden first; a row out of range changes nothing else.
    HideSavedNote();
    if (row >= 0 && row < kTopics)
        ShowGroup(kTopicGroups[row]);
}

void HighLevel::OnScrollPosition(uint32_t position)
{
    // Topic 0 runs over two pages: a scroll from the first position shows its second page,
    // a scroll back from the second shows the first.
    if (m_variant != kHelp)
        return;
    // m_scrollPosition starts at 1. For example, positions 1 then 2 show group D, and 2 then 1
    // show group C again.
    if (m_scrollPosition == 1 && position > 1)
        ShowGroup(kGroupD);
    else if (m_scrollPosition == 2 && position < 2)
        ShowGroup(kGroupC);
    m_scrollPosition = position;
}

void HighLevel::BuildTwoFieldForm()
{
    // Both boxes start empty and the name box takes the keyboard.
    ShowBoxes(0);
    KVEditor::GetInstance().AddToBoard(this);
    GiveKeyboard(0);
    m_leftSoft->SetVisible(1, 0);
    // The two box labels are made only once; the boxes are set up again on every call.
    if (!m_boxLabels[0]) {
        const TextStyle style{12, 0, 33, 119, 221, 0};
        for (int i = 0; i < 2; ++i) {
            m_boxLabels[i] = MakeText(50, 20, home::TipText(kBoxLabelTips[i]), &style);
            AddChild(kBoxLabelX, kBoxLabelY[i], m_boxLabels[i], 0, 1);
        }
    }
}

// Box 0 takes any text and box 1 takes digits only, both at most kBoxUnits characters. With
// keepTexts set, the texts kept at the last send are put back; otherwise both boxes are emptied.
void HighLevel::ShowBoxes(int keepTexts)
{
    KVEditor& editor = KVEditor::GetInstance();
    for (int i = 0; i < 2; ++i) {
        editor.ShowBox(i, 1);
        editor.SetNumeric(i, uint8_t(i == 1));
        editor.SetMaxLength(i, kBoxUnits);
        editor.SetRect(i, kBoxX, kBoxY[i], kBoxW, kBoxH);
        editor.SetText(i, keepTexts ? (i == 0 ? m_name : m_number) : u"");
    }
    m_boxesShown = 1;
}

void HighLevel::HideBoxes()
{
    // Only boxes this board showed are hidden, so a second call, such as GoBack followed by the
    // destructor, leaves the editor alone.
    if (!m_boxesShown)
        return;
    KVEditor& editor = KVEditor::GetInstance();
    for (int i = 0; i < 2; ++i) {
        editor.FocusBox(i, 0);
        editor.ShowBox(i, 0);
    }
    // With both boxes hidden, no box holds the editor's focus index.
    editor.SetFocusIndex(-1);
    m_boxesShown = 0;
}

void HighLevel::GiveKeyboard(int box)
{
    KVEditor& editor = KVEditor::GetInstance();
    // Sets both the box's own focus and the editor's focus index; HandleKeyUp reads that index to
    // move between the boxes.
    editor.FocusBox(box, 1);
    editor.SetFocusIndex(box);
}

void HighLevel::ShowInputRow(int flag)
{
    m_leftSoft->SetVisible(1, 1);
    m_leftSoft->SetEnabled(1);
    m_leftLabel->SetVisible(1, 1);
    if (flag)
        m_changed = 1;
}

// The backdrop is laid under every repainted part, not only on the first paint, so a
// message or a hidden text block never leaves its old pixels behind.
PageLook HighLevel::Look() const
{
    return home::FullPageLook();
}

void HighLevel::PaintContent(const Painter& painter)
{
    // One colour serves both the help page's vertical divider and the form's horizontal rule.
    const uint32_t line = MakeColour(156, 204, 244);
    const TextStyle title{14, 0, 17, 17, 17, 0};
    switch (m_variant) {
    case kSettings: painter.DrawString(100, 17, home::UiText(47), &title); break;
    case kHelp: painter.DrawLine(62, 6, 62, 299, line); break;
    case kRecommend: {
        painter.DrawLine(5, 40, 234, 40, line);
        painter.DrawString(85, 17, home::TipText(84), &title);
        painter.DrawString(73, 55, home::TipText(85), &title);
        painter.DrawString(70, 115, home::TipText(86), &title);
        painter.DrawString(30, 225, home::TipText(87), &title);
        const TextStyle remark{12, 0, 255, 0, 0, 0};
        painter.DrawString(80, 163, home::UiText(124), &remark);
        // The message is drawn only while one is set; ShowFormMessage sets it and repaints its
        // area.
        if (m_message) {
            const TextStyle message{14, 0, 255, 0, 0, 0};
            painter.DrawString(80, 200, m_message, &message);
        }
        break;
    }
    default: break;
    }
}

void HighLevel::CreateClockStrip(int32_t x, int32_t y)
{
    // The clock is a disabled child placed at the given point, so it only shows the time that
    // OnClockTick passes to it.
    auto* clock = new BottomTimer();
    AddChild(x, y, clock, 0, 1);
    clock->SetEnabled(0);
    m_clock = clock;
}

void HighLevel::OnClockTick(uint32_t hour, uint32_t minute)
{
    // On a board without a clock strip the tick is ignored.
    if (m_clock)
        m_clock->SetTime(hour, minute);
}
