// The option and form pages opened from the main menu: one full-screen board in three
// variants, the settings page (four two-way options saved into both settings records),
// the help pages (six topics, each a group of text blocks) and the recommendation form
// (a name and a phone number sent to the service). The screen manager makes it and
// deletes it when the board asks to go back.
#pragma once

#include "FullScreenPage.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <string>

class BottomTimer;
class KVMain;
class UIButton;
class UICheckBoxHL;
class UIFlash;
class UIList;
class UIMenu;
class UIStatic;
class UIStatus;
struct ImageCell;

class HighLevel : public UIBoard, public UIUserMsgHandle, public SysMSGInterface, public FullScreenPage {
public:
    static constexpr uint32_t kBoardId = 5101;
    static constexpr uint32_t kBackgroundId = 5029;
    static constexpr uint32_t kLeftSoftId = 5712;
    static constexpr uint32_t kRightSoftId = 5713;
    static constexpr uint32_t kTopicListId = 5269;
    static constexpr uint32_t kInputButtonId = 2014;
    static constexpr uint32_t kInputMenuId = 2013;
    static constexpr uint32_t kInputMenuCommand = 3088;
    static constexpr int kOptions = 4;
    static constexpr uint32_t kOptionIds[kOptions] = {5621, 5622, 5623, 5625};
    static constexpr int kGroups = 7;
    static constexpr int kBlocks = 19;
    static constexpr int kTopics = 6;
    // The form's two boxes: a name of at most this many characters, a number of exactly
    // this many digits.
    static constexpr uint32_t kNameMax = 10;
    static constexpr uint32_t kNumberDigits = 11;
    static constexpr uint32_t kBoxUnits = 11;
    // The service client takes each number from a 17-byte field.
    static constexpr uint32_t kNumberField = 17;

    enum Variant : uint16_t { kSettings = 0, kHelp = 1, kRecommend = 2 };
    enum Group : int { kGroupA, kGroupB, kGroupC, kGroupD, kGroupE, kGroupF, kGroupG };

    // What a reader build changes on these pages; each build's start installs its own.
    struct BuildTable {
        bool inputMethods;  // the form offers the platform's input methods
        bool clockStrip;    // every page shows the clock in its bottom bar
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();

    // The screen manager makes its option pages here; a build whose pages differ installs
    // its own maker (NULL brings the shared pages back).
    using Maker = HighLevel* (*)(KVMain* owner, int variant);
    static void InstallMaker(Maker maker);
    static HighLevel* Make(KVMain* owner, int variant);

    // What one settings option presets its state from and saves it into.
    enum OptionKind : uint8_t {
        kOptionTextSize,        // private settings byte 1
        kOptionStorage,         // storage choice - 1
        kOptionConnectionMode,  // connection-mode preference and this run's access point
        kOptionAutoLogin,       // the private automatic-login word, inverted
        kOptionConnectionType,  // connection type - 1
    };
    // One settings row: its label (UI text and place), its check box (id, place), the two
    // choices (UI texts; 0 for the fixed connection names) and what it stands for.
    struct OptionRow {
        uint32_t id;
        int label;
        int32_t labelX, labelY, labelW;
        int32_t optionX, optionY;
        int first, second;
        OptionKind kind;
    };
    // Size of the settings rows' labels and check boxes.
    struct OptionSizes {
        int32_t labelH, optionW, optionH;
    };
    // The soft-key bar: the two buttons' size and places and their labels' places.
    struct SoftKeyPlaces {
        int32_t buttonW, buttonH;
        int32_t leftX, leftY, rightX, rightY;
        int32_t leftLabelX, leftLabelY, rightLabelX, rightLabelY;
    };
    // The note that says the settings were saved.
    struct SavedNotePlace {
        int32_t x, y, w, h;
    };

    HighLevel(KVMain* owner, int variant);
    ~HighLevel() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    PageLook Look() const override;
    void PaintContent(const Painter& painter) override;

    // The manager's clock tick; reaches the clock strip where the build has one.
    void OnClockTick(uint32_t hour, uint32_t minute);
    // Shows the left soft button and its label; a nonzero flag marks the options changed.
    void ShowInputRow(int flag);

    // One part of the headless script's state line: options, help group, form message.
    virtual std::string DescribeState() const;

    // Read access for the manager and the tests.
    uint16_t GetVariant() const { return m_variant; }
    uint32_t GetChangedFlag() const { return m_changed; }
    uint32_t GetSentFlag() const { return m_sent; }
    // Tip text index of the form's message; 0 while none is shown.
    int GetMessageTip() const { return m_messageTip; }
    // The group of text blocks shown now; -1 on the other variants.
    int GetShownGroup() const { return m_shownGroup; }
    int GetMenuOpen() const { return m_menuOpen; }
    UICheckBoxHL* GetOption(int row) const { return row >= 0 && row < m_optionCount ? m_options[row] : nullptr; }
    int GetOptionCount() const { return m_optionCount; }
    UIStatus* GetSavedNote() const { return m_savedNote; }
    UIStatus* GetBlock(int index) const { return index >= 0 && index < kBlocks ? m_blocks[index] : nullptr; }
    UIList* GetTopicList() const { return m_topics; }
    UIButton* GetLeftSoft() const { return m_leftSoft; }
    UIButton* GetRightSoft() const { return m_rightSoft; }
    UIStatus* GetLeftLabel() const { return m_leftLabel; }
    UIButton* GetInputButton() const { return m_inputButton; }
    UIMenu* GetInputMenu() const { return m_inputMenu; }
    BottomTimer* GetClockStrip() const { return m_clock; }

    // Builders, each also run again to show a page whose controls exist.
    void CreateSoftKeyBar();
    void BuildSettingsForm();
    void BuildTopicPages();
    void BuildTwoFieldForm();
    // Shows one group of text blocks; every other group is hidden first.
    void ShowGroup(int group);
    void HideGroup(int group);

protected:
    // For a build's own pages: the bare board of the given size, nothing built on it yet.
    HighLevel(KVMain* owner, int variant, int32_t w, int32_t h);

    void CreateSoftKeyBar(const SoftKeyPlaces& places);
    // The settings rows with their stored states; the focus is left where it was.
    void BuildOptionRows(const OptionRow* rows, int count, const OptionSizes& sizes);
    void CreateClockStrip(int32_t x, int32_t y);
    // Writes the options into both settings records and saves them; on success the saved
    // note is shown and the save button hidden until the next change. 1 when both saved.
    int SaveOptions(const SavedNotePlace& note);
    void HideInputRow();
    void FocusOption(int row);
    void HideSavedNote();
    void GoBack();

    KVMain* m_owner;
    uint16_t m_variant;
    UIStatic* m_background = nullptr;
    UIButton* m_leftSoft = nullptr;
    UIButton* m_rightSoft = nullptr;
    UIStatus* m_leftLabel = nullptr;
    UIStatus* m_rightLabel = nullptr;
    // Settings page.
    UICheckBoxHL* m_options[kOptions] = {};
    UIStatus* m_optionLabels[kOptions] = {};
    const OptionRow* m_optionRows = nullptr;
    int m_optionCount = 0;
    uint32_t m_changed = 0;
    UIStatus* m_savedNote = nullptr;
    UIList* m_topics = nullptr;
    BottomTimer* m_clock = nullptr;

private:
    void CreateInputMethodControls();
    void LoadOptionStates();
    void ShowSavedNote(const SavedNotePlace& note);
    void ShowTopicOfRow(int row);
    void OnScrollPosition(uint32_t position);

    // The recommendation form.
    void Send();
    void ShowFormMessage(int tip);
    void ShowBoxes(int keepTexts);
    void HideBoxes();
    void GiveKeyboard(int box);
    void EndSending(int tip, int keepTexts);
    int EraseLastBox();
    void ToggleInputMenu();
    void CloseInputMenu();
    void ChooseInputMethod(uint32_t item);

    int HandleKeyUp(int32_t key, int32_t p2, uint32_t tick);
    int HandlePenUp(int32_t x, int32_t y, uint32_t tick);
    void PressLeftSoft(uint32_t tick);
    void SaveAndFocus();

    // Help pages.
    uint32_t m_scrollPosition = 1;
    UIStatus* m_blocks[kBlocks] = {};
    int m_shownGroup = -1;
    // Recommendation form.
    UIButton* m_inputButton = nullptr;
    UIMenu* m_inputMenu = nullptr;
    uint32_t m_inputCount = 0;
    int m_menuOpen = 0;
    UIStatus* m_boxLabels[2] = {};
    uint32_t m_sent = 0;
    int m_messageTip = 0;
    const char16_t* m_message = nullptr;
    int m_boxesShown = 0;
    // What was typed when it was sent, so a failed send can be tried again as it was.
    char16_t m_name[kBoxUnits + 1] = {};
    char16_t m_number[kBoxUnits + 1] = {};
    UIFlash* m_flash = nullptr;
    uint32_t m_flashRunning = 0;
};
