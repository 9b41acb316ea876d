// The ordinary modal message box: a picture, a text on a status line, and an OK and/or a
// cancel button. It takes the keys and taps itself (usually as a board's modal child)
// and reports the answer to its screen as 0x21F4 with 0x21F5 (OK) or 0x21F6 (cancel).
#pragma once

#include "ImageCell.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "TextStyle.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>

class UIButton;
class UIStatic;
class UIStatus;

class UIMessage : public UIBoard, public UIUserMsgHandle, public ShowInterface {
public:
    static constexpr uint32_t kBoxId = 2011;
    static constexpr uint32_t kOkId = 2002;
    static constexpr uint32_t kCancelId = 2003;
    static constexpr uint32_t kBackgroundId = 2005;
    static constexpr uint32_t kMaxText = 79;
    // Sizes and places of the box and its parts for one build's screen. The box reads the
    // installed table when it is made; the screens that show a box read where it stands.
    struct Layout {
        int32_t width, height;
        int32_t backgroundW, backgroundH;
        int32_t pictureX, pictureY;
        Rect status;
        int32_t buttonW, buttonH;
        // Both buttons as the box places them.
        int32_t okX, cancelX, buttonsY;
        // Where the screens that show a box at the screen's foot stand it, and where they
        // move its two buttons.
        int32_t footX, footY;
        int32_t footOkX, footCancelX, footButtonsY;
    };
    static const Layout kPocketPc;
    static void InstallLayout(const Layout& layout);
    static const Layout& GetLayout();
    // The style of the OK and back captions (uitext::kOk, uitext::kBackButton); the viewer's
    // dialogs, whose buttons wear the same faces, caption them alike.
    static constexpr TextStyle kCaptionStyle{12, 0, 0, 82, 169, 0};
    // Gives a button the caption in that style, centred on its width (a wide character
    // counted a full size wide, any other half), so it never starts on the face's border.
    static void SetCentredCaption(UIButton* button, const char16_t* text, int32_t width);
    enum Style : uint8_t {
        kSecondPicture = 1,  // picture 112 instead of 111
        kOkButton = 2,
        kCancelButton = 4,
        kNoPicture = 16,
        kThirdPicture = 32,  // picture 275
    };

    // A text longer than 79 characters is not taken: the box shows none.
    UIMessage(const char16_t* text, uint8_t flags, uint32_t opener);
    ~UIMessage() override;

    // Its own area is repainted by whoever shows or removes it.
    void Invalidate() override {}
    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    void OnFocusChanged(int focused) override;

    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    void ShowRect(const Painter& painter) override;

    // Picks the picture and adds or removes the buttons whose bits changed.
    void SetStyle(uint8_t flags);
    uint8_t GetStyle() const { return m_flags; }
    // The texts stay the caller's while shown.
    void SetStatusText(const char16_t* label, const char16_t* text);
    // 0 when no child has that id.
    int MoveChild(int32_t x, int32_t y, uint32_t id);
    int ResizeChild(int32_t w, int32_t h, uint32_t id);
    uint32_t GetOpener() const { return m_opener; }
    const char16_t* GetText() const { return m_text; }
    UIButton* GetOkButton() const { return m_ok.get(); }
    UIButton* GetCancelButton() const { return m_cancel.get(); }
    UIBase* GetRememberedButton() const { return m_remembered; }

private:
    std::unique_ptr<UIButton> MakeButton(uint32_t id, uint32_t normal, uint32_t focused, uint32_t mask);
    void AddButton(uint8_t bit, int32_t x, int32_t y);
    void DropButton(uint8_t bit);
    void PickPicture();
    // Notifies the answer; the remembered button lets the focus go first when asked.
    void Answer(uint32_t which, int32_t p2, uint32_t tick);
    void AnswerOk(int32_t p2, uint32_t tick);
    // The button a key or tap moved to becomes the focused and remembered one.
    void Remember(UIButton* button);
    int HandleKeyUp(int32_t key, int32_t p2, uint32_t tick);
    int HandlePenUp(int32_t x, int32_t y, int32_t p2, uint32_t tick);

    std::unique_ptr<UIButton> m_ok;
    std::unique_ptr<UIButton> m_cancel;
    std::unique_ptr<UIStatus> m_status;
    std::unique_ptr<UIStatic> m_background;
    UIBase* m_remembered = nullptr;
    const ImageCell* m_picture = nullptr;
    const ImageCell* m_pictureMask = nullptr;
    const Layout& m_layout;
    uint8_t m_flags = 0;
    uint32_t m_opener;
    char16_t m_text[kMaxText + 1] = {};
};
