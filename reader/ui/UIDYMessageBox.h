// The box (240 x 130 on the full screen) with one or two buttons and, in its third kind, a radio list of
// three offers whose check goes with the highlight. While it is up it holds the routed-message
// registration; choosing a button hands the registration back to the handler it was given and
// posts 0x215E (first button) or 0x215F (second) with the box id.
#pragma once

#include "ImageCell.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>

class SysMSGInterface;
class UIButton;
class UICheckBox;
class UIStatic;

class UIDYMessageBox : public UIBoard, public UIUserMsgHandle, public ShowInterface {
public:
    enum Kind : uint8_t { kOneButton = 0, kTwoButtons = 1, kOffers = 2 };
    static constexpr uint32_t kBackgroundId = 5504;
    static constexpr uint32_t kOfferListId = 5505;
    static constexpr uint32_t kFirstButtonId = 5612;
    static constexpr uint32_t kSecondButtonId = 5613;
    static constexpr uint32_t kMaxText = 49;
    // Sizes and places of the box and its parts for one build's screen; the box reads the
    // installed table when it is made.
    struct Layout {
        int32_t width, height;
        // Where the frame stands on the surface, whatever the box's position.
        int32_t frameTop;
        int32_t backgroundW, backgroundH;
        int32_t buttonW, buttonH, buttonsY, firstX, secondX;
        // The offer list in the box and its two column widths (offer name, price).
        Rect offers;
        uint32_t offerNameW, offerPriceW;
        // The text on the surface: kinds 0 and 1 by length (below 10, below 15, longer),
        // and the offer box's.
        Rect shortText, mediumText, longText, offerText;
        // The buttons say OK and back in the message box's words (a screen driven by the
        // soft keys under them); otherwise their faces alone.
        bool captioned;
    };
    static const Layout kPocketPc;
    static void InstallLayout(const Layout& layout);
    static const Layout& GetLayout();
    static constexpr uint32_t kMaxOfferText = 39;

    // record: three prices and a base price (each price a 16-bit value, whole part in the
    // high byte, fraction in the low byte); NULL leaves them all 0. Longer texts are cut.
    UIDYMessageBox(uint32_t id, SysMSGInterface* handler, uint8_t kind, const char16_t* text,
                   const uint32_t* record);
    ~UIDYMessageBox() override;

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    void ShowRect(const Painter& painter) override;

    void SetButtonImages(const ImageCell* firstFocused, const ImageCell* firstNormal, const ImageCell* secondFocused,
                         const ImageCell* secondNormal, const ImageCell* mask);
    // Places the buttons and gives the first focus (the offer list in the third kind).
    void CreateButtons();
    // -1 without an offer list; 0 when nothing is checked; else the first checked row.
    int GetCheckedIndex() const;
    uint8_t GetKind() const { return m_kind; }
    const char16_t* GetText() const { return m_text; }
    const char16_t* GetOfferText(int index) const;
    UICheckBox* GetOfferList() const { return m_offers.get(); }
    UIButton* GetFirstButton() const { return m_first.get(); }
    UIButton* GetSecondButton() const { return m_second.get(); }

private:
    void BuildOfferList();
    void BuildOfferText(int index);
    // Gives the registration back and posts the choice.
    void Close(uint32_t code);
    std::unique_ptr<UIButton> MakeButton(uint32_t id, const ImageCell* normal, const ImageCell* focused);
    Rect TextRect() const;

    const Layout& m_layout;
    uint8_t m_kind;
    char16_t m_text[kMaxText + 1] = {};
    SysMSGInterface* m_handler;
    uint32_t m_values[4] = {};
    std::unique_ptr<UICheckBox> m_offers;
    char16_t m_offerTexts[3][kMaxOfferText + 1] = {};
    std::unique_ptr<UIButton> m_first;
    std::unique_ptr<UIButton> m_second;
    std::unique_ptr<UIStatic> m_background;
    const ImageCell* m_firstFocused = nullptr;
    const ImageCell* m_firstNormal = nullptr;
    const ImageCell* m_secondFocused = nullptr;
    const ImageCell* m_secondNormal = nullptr;
    const ImageCell* m_mask = nullptr;
};
