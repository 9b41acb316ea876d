/*
 * Builds a modal choice box sized and placed by the installed Layout, with a background static,
 * one or two image buttons and, for the offers kind, a radio UICheckBox. Each offer row shows a
 * price and a possible saving built from the record. The constructor copies the text and values
 * and builds the offer list; CreateButtons must follow SetButtonImages, because it reads the
 * stored images. Soft keys and button clicks all end in Close, and selection changes from the list
 * move its check.
 */
#include "UIDYMessageBox.h"

#include "Amount.h"

#include "AppController.h"
#include "MainWindow.h"
#include "ControlPaint.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVScreenImage.h"
#include "RectHelpers.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UINotifyCodes.h"
#include "UIMessage.h"
#include "UIStatic.h"
#include "WrappedText.h"

#include <string>

namespace {

constexpr TextStyle kTextStyle{12, 0, 65, 80, 123, 0};
constexpr int32_t kLineGap = 5;
// The offer list.
constexpr uint32_t kOfferFocused = MakeColour(132, 188, 255);
constexpr uint32_t kOfferUnfocused = MakeColour(204, 204, 204);
constexpr TextStyle kOfferStyle{12, 0, 17, 17, 17, 0};

const char16_t* Tip(int index)
{
    return AppController::Instance().GetTipText(index);
}

// Copies at most capacity - 1 characters and the terminator.
void CopyCut(char16_t* dst, const char16_t* src, uint32_t capacity)
{
    // A NULL source gives an empty string; capacity must be at least 1, because the terminator is
    // always written.
    uint32_t n = 0;
    for (; src && src[n] && n + 1 < capacity; ++n)
        dst[n] = src[n];
    dst[n] = 0;
}

// Each box keeps a reference to the table installed when it was built. A later InstallLayout
// therefore affects only boxes made afterwards, and the installed table must outlive them.
const UIDYMessageBox::Layout* g_layout = &UIDYMessageBox::kPocketPc;

}  // namespace

const UIDYMessageBox::Layout UIDYMessageBox::kPocketPc{
    .width = 240,
    .height = 130,
    .frameTop = 190,
    .backgroundW = 240,
    .backgroundH = 320,
    .buttonW = 42,
    .buttonH = 21,
    .buttonsY = 105,
    .firstX = 20,
    .secondX = 180,
    .offers = {30, 25, 180, 80},
    .offerNameW = 40,
    .offerPriceW = 140,
    .shortText = {50, 200, 180, 80},
    .mediumText = {30, 200, 200, 80},
    .longText = {15, 200, 200, 80},
    .offerText = {15, 196, 213, 80},
    .captioned = true,
};

void UIDYMessageBox::InstallLayout(const Layout& layout)
{
    g_layout = &layout;
}

const UIDYMessageBox::Layout& UIDYMessageBox::GetLayout()
{
    return *g_layout;
}

UIDYMessageBox::UIDYMessageBox(uint32_t id, SysMSGInterface* handler, uint8_t kind, const char16_t* text,
                               const uint32_t* record)
    : UIBoard(uint32_t(id), uint16_t(g_layout->width), uint16_t(g_layout->height), kBoxFaceColour, 1),
      m_layout(*g_layout), m_kind(kind), m_handler(handler)
{
    // A 60-character text keeps only its first 49 characters.
    CopyCut(m_text, text, kMaxText + 1);
    if (record)
        for (int i = 0; i < 4; ++i)
            m_values[i] = record[i];
    // The background is the first child, added before the offer list and the buttons.
    m_background = std::make_unique<UIStatic>(this, kBackgroundId, m_layout.backgroundW, m_layout.backgroundH);
    AddChild(0, 0, m_background.get(), 0, 0);
    if (kind == kOffers)
        BuildOfferList();
}

UIDYMessageBox::~UIDYMessageBox()
{
    // Members are destroyed after this body runs, so the board drops its pointers to the children
    // before their unique_ptr owners free them.
    ClearChildren();
}

void UIDYMessageBox::BuildOfferText(int index)
{
    // Offers and the single issue's price are read as amounts, so the saving is counted in
    // hundredths like the prices beside it, never on the packed words.
    const Amount price = Amount::FromWord(m_values[index] & 0xFFFF);
    const Amount base = Amount::FromWord(m_values[3]);
    std::u16string text = price.Text() + Tip(tip::kCurrency);
    // Each offer is a term of 3, 6 or 12 single issues; the saving is shown only when
    // it stands in a sensible proportion to the price.
    static constexpr struct {
        uint32_t issues;
        uint32_t limit;
        bool savingLimited;  // the first offer bounds the saving, the others the full price
    } kTerms[3] = {{3, 20, true}, {6, 40, false}, {12, 40, false}};
    // An index outside 0 to 2 takes the nearest term.
    const auto& term = kTerms[index < 0 ? 0 : index > 2 ? 2 : index];
    const Amount full = base * term.issues;
    const Amount saving = full.Over(price);
    // The first term compares the saving with 20 times the price; the others compare the full
    // price with 40 times the price.
    const bool shown = (term.savingLimited ? saving : full) < price * term.limit;
    if (shown && !saving.IsZero()) {
        text += u'(';
        text += Tip(tip::kSaving);
        text += saving.Text();
        text += Tip(tip::kCurrency);
        text += u')';
    }
    // The text (price, currency and any saving) is cut to 39 characters.
    CopyCut(m_offerTexts[index], text.c_str(), kMaxOfferText + 1);
}

void UIDYMessageBox::BuildOfferList()
{
    // The final 1 makes this a radio list, so only one offer is checked at a time.
    m_offers = std::make_unique<UICheckBox>(kOfferListId, m_layout.offers.w, m_layout.offers.h, 1);
    uint32_t textW = m_layout.offerNameW, text2W = m_layout.offerPriceW;
    m_offers->ExchangeCellSize(&textW, &text2W);
    m_offers->SetHighlightColours(kOfferFocused, kOfferUnfocused);
    m_offers->SetTextStyle(&kOfferStyle);
    // Selection changes in the list reach HandleUserMsg through this listener.
    m_offers->SetListener(this);
    for (int i = 0; i < 3; ++i) {
        BuildOfferText(i);
        // The first offer starts checked, so GetCheckedIndex answers 0 before any choice is made.
        m_offers->AddItem(Tip(tip::kOfferName + i), m_offerTexts[i], i == 0);
    }
    AddChild(m_layout.offers.x, m_layout.offers.y, m_offers.get(), 0, 0);
}

const char16_t* UIDYMessageBox::GetOfferText(int index) const
{
    return index >= 0 && index < 3 ? m_offerTexts[index] : nullptr;
}

void UIDYMessageBox::SetButtonImages(const ImageCell* firstFocused, const ImageCell* firstNormal,
                                     const ImageCell* secondFocused, const ImageCell* secondNormal,
                                     const ImageCell* mask)
{
    m_firstFocused = firstFocused;
    m_firstNormal = firstNormal;
    m_secondFocused = secondFocused;
    m_secondNormal = secondNormal;
    m_mask = mask;
}

std::unique_ptr<UIButton> UIDYMessageBox::MakeButton(uint32_t id, const ImageCell* normal,
                                                     const ImageCell* focused)
{
    // A noShift of 1 keeps the focused face in place rather than kFocusShift pixels to the left.
    auto button = std::make_unique<UIButton>(id, m_layout.buttonW, m_layout.buttonH, 1, normal, focused);
    // Without its images a button still keeps its place for the pen.
    button->SetSize(m_layout.buttonW, m_layout.buttonH);
    // One mask serves all four states of both buttons.
    button->SetStateMasks(m_mask, m_mask, m_mask, m_mask);
    button->SetListener(this);
    // Left and Right go between the two buttons, as in every box with two answers.
    if (id == kFirstButtonId)
        button->SetNextFocusKey(int16_t(kKeyRight));
    else
        button->SetPrevFocusKey(int16_t(kKeyLeft));
    if (m_layout.captioned)
        UIMessage::SetCentredCaption(button.get(),
                                     AppController::Instance().GetUiText(id == kFirstButtonId ? uitext::kOk
                                                                                              : uitext::kBackButton),
                                     m_layout.buttonW);
    return button;
}

void UIDYMessageBox::CreateButtons()
{
    // Made again, the buttons replace the old ones.
    for (UIButton* old : {m_first.get(), m_second.get()})
        if (old)
            RemoveChild(old, 0, 0);
    m_first = MakeButton(kFirstButtonId, m_firstNormal, m_firstFocused);
    AddChild(m_layout.firstX, m_layout.buttonsY, m_first.get(), 0, 0);
    // In a one-button box, a second button made by an earlier call is dropped.
    m_second.reset();
    if (m_kind != kOneButton) {
        m_second = MakeButton(kSecondButtonId, m_secondNormal, m_secondFocused);
        AddChild(m_layout.secondX, m_layout.buttonsY, m_second.get(), 0, 0);
    }
    if (m_offers)
        SetFocusedChild(m_offers.get(), 1);
    else
        SetFocusedChild(m_first.get(), 1);
}

int UIDYMessageBox::GetCheckedIndex() const
{
    if (!m_offers)
        return -1;
    for (int i = 0; i < m_offers->GetItemCount(); ++i)
        if (m_offers->IsItemChecked(i))
            return i;
    // With rows present but none checked, the answer is 0, the same as for the first offer.
    return 0;
}

Rect UIDYMessageBox::TextRect() const
{
    if (m_kind == kOffers)
        return m_layout.offerText;
    const uint32_t length = WStrLen(m_text);
    // Texts are fitted by length: 9 characters use shortText, 12 use mediumText, and 15 or more
    // use longText.
    if (length < 10)
        return m_layout.shortText;
    if (length < 15)
        return m_layout.mediumText;
    return m_layout.longText;
}

// The box stands at a fixed place of the screen, wherever the board is.
void UIDYMessageBox::ShowRect(const Painter& painter)
{
    const Painter screen = painter.OnScreen();
    // The frame is drawn only when the board has a background colour; the text is drawn in any
    // case.
    if (!IsNoColour(GetBackground()))
        DrawBoxFrame(screen, Rect{0, m_layout.frameTop, m_layout.width, m_layout.height});
    screen.DrawWrappedText(TextRect(), kTextStyle, m_text, kLineGap);
}

void UIDYMessageBox::Close(uint32_t code)
{
    // Both soft keys and both buttons end here.
    EventRouter::Instance().SetHandler(m_handler);
    PostUiMessage(code, GetId(), 0);
}

int UIDYMessageBox::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Soft keys close the box but still pass the key on to the board.
    if (code == kEventKeyUp && p1 == int32_t(kKeySoftLeft))
        Close(kNotifyBoxFirst);
    else if (code == kEventKeyUp && p1 == int32_t(kKeySoftRight))
        Close(kNotifyBoxSecond);
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

int UIDYMessageBox::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    if (code == kNotifyButtonClicked && id == kFirstButtonId) {
        Close(kNotifyBoxFirst);
    } else if (code == kNotifyButtonClicked && id == kSecondButtonId) {
        Close(kNotifyBoxSecond);
    } else if (code == kNotifyListSelChanged && id == kOfferListId && m_offers) {
        // The check goes with the highlight: the soft key answers with the offer the
        // person sees chosen, never one left checked behind the highlight.
        m_offers->CheckOnly(int(a));
    }
    // Every user message repaints the box and is reported as handled, whatever its code.
    Invalidate();
    return 1;
}
