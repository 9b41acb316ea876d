// The option pages of the reduced build: one 176 x 220 board driven by the soft keys, with
// a narrow topic list on its left choosing among the settings form (three options), the
// account information and an explanation page.
#pragma once

#include "AccountLines.h"
#include "HighLevel.h"

#include <cstdint>
#include <string>

class UIList;
class UIStatus;

class HighLevelReduced : public HighLevel {
public:
    static constexpr int32_t kPageW = 176;
    static constexpr int32_t kPageH = 220;
    static constexpr uint32_t kAccountListId = 5798;
    static constexpr int kReducedOptions = 3;
    static constexpr int kRowLabels = 5;
    enum Topic : int { kTopicSettings = 0, kTopicAccount = 1, kTopicExplanation = 2, kTopics = 3 };

    explicit HighLevelReduced(KVMain* owner);
    ~HighLevelReduced() override;

    // The maker the reduced start installs: one board whatever the menu's item.
    static HighLevel* Make(KVMain* owner, int variant);

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void Show(const Painter& painter) override;
    PageLook Look() const override;
    void PaintContent(const Painter& painter) override;
    std::string DescribeState() const override;

    // Rebuilds the account page from the stored account block; asks for fresh account data
    // first (the worker refuses when it was fetched in this login).
    void ShowAccountPage();

    UIList* GetAccountList() const { return m_accountList; }
    const char16_t* GetAccountLine(int line) const
    {
        return line >= 0 && line < account::kLines ? m_accountLines[line] : nullptr;
    }
    UIStatus* GetExplanation() const { return m_explanation; }
    UIStatus* GetRowLabel(int i) const { return i >= 0 && i < kRowLabels ? m_rowLabels[i] : nullptr; }
    const char16_t* GetExplanationText() const { return m_explanationText; }
    int GetTopic() const;

private:
    // How a topic switch came: the list's activation or tap, or a move of its selection.
    enum Switch { kActivate, kMoveDown, kMoveUp };

    void CreateTopicList();
    void SwitchTopic(int row, Switch how);
    void HideSettingsForm();
    void HideSaveButton();
    void ShowSettingsPage(int showButton);
    void HideAccountList();
    void ShowExplanationPage();
    void HideExplanationPage();
    void FocusTopics();
    void PressSave();

    UIList* m_accountList = nullptr;
    char16_t m_accountLines[account::kLines][account::kLineUnits] = {};
    char16_t* m_explanationText = nullptr;
    UIStatus* m_explanation = nullptr;
    UIStatus* m_rowLabels[kRowLabels] = {};
};
