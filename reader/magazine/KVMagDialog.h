// What the viewer's bookmark and recommend dialogs share: a full-screen panel with an OK
// and a cancel button at its foot, the edit boxes it shows, and the closed flag the viewer
// reads after each event to remove and delete the dialog.
#pragma once

#include "ShowInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>

class UIButton;

class KVMagDialog : public UIBoard, public UIUserMsgHandle, public ShowInterface {
public:
    KVMagDialog(uint32_t id, uint32_t okId, uint32_t cancelId, int buttonSize);
    ~KVMagDialog() override;

    // Where a build puts the bookmark dialogs' OK and cancel buttons (their faces stay the
    // same); each build's start installs its own.
    struct ButtonTable {
        Rect ok;
        Rect cancel;
    };
    static const ButtonTable kFullScreenButtons;
    static void InstallButtonTable(const ButtonTable& table);
    static const ButtonTable& GetButtonTable();

    int IsClosed() const { return m_closed; }
    // Hides the edit boxes; the viewer deletes the dialog once its event has returned.
    void Close();
    const Rect& GetOkRect() const { return m_okRect; }
    const Rect& GetCancelRect() const { return m_cancelRect; }

    int HandleUserMsg(uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    void ShowRect(const Painter& painter) override;

protected:
    static int Inside(const Rect& r, int32_t x, int32_t y);
    // The bookmark dialogs' buttons: 36 x 21 faces with their mask at the foot of the panel.
    void UseBookmarkButtons();
    // The edit box shown at (x, y, w, h) with its text, numeric flag and length limit.
    void ShowEditBox(int index, const Rect& rect, const char16_t* text, uint8_t numeric, uint32_t maxLength);
    // The panel's picture covers rect instead of the whole board.
    void SetPanel(const Rect& rect);
    int m_boxes = 0;

private:
    void PlaceButton(UIButton* button, Rect* rect, const Rect& place);

    std::unique_ptr<UIBase> m_background;
    std::unique_ptr<UIButton> m_ok;
    std::unique_ptr<UIButton> m_cancel;
    Rect m_okRect;
    Rect m_cancelRect;
    Rect m_panel{};
    int m_closed = 0;
};
