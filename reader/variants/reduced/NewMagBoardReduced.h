// The online magazine board of the reduced build: the shared board on the 176 x 220 screen
// with a fourth action, the magazine choice, prices asked for before any paid action, the
// issue texts beside the cover and the message in a box over it.
#pragma once

#include "NewMagBoard.h"

class NewMagBoardReduced : public NewMagBoard {
public:
    static const Geometry kGeometry;
    static constexpr uint32_t kIssueUnits = 20;
    static constexpr int kChoiceOutcomes = 4;

    NewMagBoardReduced(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                       int listKind, const HandOver& handOver);
    // The maker the reduced start installs.
    static NewMagBoard* Make(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                             int listKind, const HandOver& handOver);

    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    int HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick) override;
    void ShowRect(const Painter& painter) override;
    // The offer box's first button: the choice of entry index goes to the service.
    void ChooseOffer(int index) override;

    const char16_t* GetIssueText() const { return m_issueText; }
    const char16_t* GetIssueTail() const { return m_issueTail; }
    int IsChoiceRunning() const { return m_choiceRunning; }
    // The message each answer of the service to a choice shows (0 to 3; 0 for none), and a
    // failure's.
    static int ChoiceOutcomeTip(uint32_t status);

protected:
    void UpdatePriceText() override;
    void DoTreeAction() override;

private:
    void BuildConfirmText(uint32_t priceWord);
    void ReadNow();
    void EndChoice(int tip);

    char16_t m_issueText[kIssueUnits + 1] = {};
    char16_t m_issueTail[kShortUnits + 1] = {};
    int m_choiceRunning = 0;
    // Set while a price arrival runs the chosen action again.
    int m_afterPrice = 0;
};
