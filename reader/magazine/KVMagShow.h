// The magazine viewer: a full-screen board that shows one magazine page by page, with a
// toolbar of four image buttons, turns keys and pen input into page turns, scrolling and
// activation, keeps the reading download of an incomplete magazine going and reacts to the
// worker's notifications for its magazine. Created and deleted by the application controller.
#pragma once

#include "KVMag.h"
#include "Rect.h"
#include "ShowInterface.h"
#include "SysMSGInterface.h"
#include "UIBoard.h"
#include "UIUserMsgHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class KVMagAddMark;
class KVMagCommend;
class KVMagDelMark;
class KVMagDialog;
class KVMagMainMenu;
class KVMagMarkMenu;
class UIButton;
class UIFlash;
class UIMessage;
class UIStatic;

class KVMagShow : public UIBoard, public UIUserMsgHandle, public ShowInterface, public SysMSGInterface {
public:
    static constexpr uint32_t kBoardId = 3001;
    static constexpr uint32_t kPrevButtonId = 3101;
    static constexpr uint32_t kNextButtonId = 3102;
    static constexpr uint32_t kSurfaceId = 3103;
    static constexpr uint32_t kMenuButtonId = 3104;
    static constexpr uint32_t kOriginalButtonId = 3105;
    // Timer 1000 ends the display of the area frames after Enter was held.
    static constexpr uint32_t kFramesTimerId = 1000;
    static constexpr uint32_t kFramesTimerMs = 2000;
    static constexpr uint32_t kHeldKeyDowns = 4;
    static constexpr uint32_t kDefaultStatusText = 29;
    // Viewer-menu entries.
    enum MenuEntry { kEntryClose = 0, kEntrySwitchView, kEntryCatalog, kEntryOriginalSize, kEntryBookmarks, kEntryQuit };
    // Which question the message box asks.
    enum Question { kNoQuestion = 0, kQuitQuestion, kConfirmQuestion };
    // Message boxes: the confirmation of a charge and the quit question.
    static constexpr uint32_t kConfirmOpener = 5678;
    static constexpr uint8_t kConfirmStyle = 22;
    static constexpr uint32_t kQuitOpener = 7100;
    static constexpr uint8_t kQuitStyle = 39;
    // Where the box stands on the full screen (other screens: UIMessage::GetLayout()).
    static constexpr int32_t kMessageX = 3;
    static constexpr int32_t kMessageY = 196;

    // What a reader build changes in the viewer's answers; each build's start installs its own.
    struct BuildTable {
        bool stayOnDeclinedCharge;     // a declined charge keeps the viewer on its page
        bool flagNamesMagazine;        // the charge request carries the magazine id as well
        bool markMenuFromTop;          // the bookmark menu's rows count from the viewer's top,
                                       // not from under the menu button
        Rect statusBox;                // the status text's box; empty: layout rectangle 1
        int32_t statusTextX, statusTextY;
    };
    static const BuildTable kPocketPc;
    static void InstallBuildTable(const BuildTable& table);
    static const BuildTable& GetBuildTable();

    KVMagShow(const char16_t* path, int mayBeIncomplete, int startPage);
    ~KVMagShow() override;

    // Makes the viewer the way a screen switch opens it: with its controls when the magazine
    // opened; otherwise the user is told, the viewer takes no events and the main screens
    // are asked back (the caller still owns and deletes the viewer it gets).
    static KVMagShow* Open(const char16_t* path, int mayBeIncomplete, int startPage);

    int IsOpen() const { return m_openError == 0; }
    // Tells the user that the magazine could not be opened.
    void ReportOpenFailure() const;
    // What quitting keeps of the viewer (view mode, magazine and page), whichever way the
    // reader is ended: the quit question or a close from the window system.
    void SaveForQuit();
    void CreateControls();

    int HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick) override;
    int HandleSysMsg(uint32_t code, uint32_t value1, uint32_t value2, uint32_t tick) override;
    int HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b) override;
    void ShowRect(const Painter& painter) override;

    void OnMenuSelect(int select);
    // The viewer menu, the bookmark menu and the dialogs over the page. Opening a dialog that
    // is open closes it; a closed dialog is deleted once the event that closed it returns.
    void OpenViewerMenu();
    void ToggleCommend();
    void OpenAddMark();
    void OpenDelMark();
    void ShowMarkMenu(int show);

    const std::u16string& GetPath() const { return m_path; }
    KVMag* GetMag() const { return m_mag.get(); }
    uint32_t GetMagazineId() const { return m_magazineId; }
    int IsMenuOpen() const { return m_menuOpen; }
    int IsMarkMenuOpen() const { return m_markMenuOpen; }
    int IsMessageShown() const { return m_message != nullptr; }
    Question GetQuestion() const { return m_question; }
    // The shown question's text; empty without one.
    std::u16string GetQuestionText() const;
    UIMessage* GetMessage() const { return m_message.get(); }
    KVMagMainMenu* GetMainMenu() const { return m_mainMenu.get(); }
    KVMagMarkMenu* GetMarkMenu() const { return m_markMenuOpen ? m_markMenu.get() : nullptr; }
    KVMagAddMark* GetAddMark() const { return m_addMark.get(); }
    KVMagDelMark* GetDelMark() const { return m_delMark.get(); }
    KVMagCommend* GetCommend() const { return m_commend.get(); }
    int IsStatusShown() const { return m_statusShown; }
    uint32_t GetStatusText() const { return m_statusText; }
    int GetOriginalSize() const { return m_originalSize; }
    int IsBusyShown() const { return m_busyShown; }
    UIButton* GetButton(uint32_t id) const;
    int32_t GetScrollX() const { return m_scrollX; }
    int32_t GetScrollY() const { return m_scrollY; }
    int32_t GetViewX() const { return m_viewX; }
    int32_t GetViewY() const { return m_viewY; }

private:
    // Keys and pen (KVMagShowInput.cpp).
    int HandleKeyDown(int32_t key);
    int HandleKeyUp(int32_t key);
    int HandleArrowKey(int32_t key);
    int HandleEnter();
    int HandleLeftSoftKey();
    int HandleRightSoftKey();
    int HandlePenUp(int32_t x, int32_t y);
    int HandlePenMove(int32_t x, int32_t y);
    // At original size: the arrow keys move the view point, the picture scrolls past the middle.
    void MoveViewPoint(int32_t key);
    void ScrollBy(int32_t dx, int32_t dy);
    void ApplyScroll();
    int AtOriginalSizeWithoutOpenedArea() const;
    int CanToggleOriginalSize() const;

    // Page changes and the toolbar.
    void TurnForwards();
    void TurnBackwards();
    void ToggleOriginalSize();
    void GoToCatalog();
    void GoToBookmark(int index);
    void RefreshControls();
    void UpdateOriginalSizeState();
    void ShowBusy(int show);
    void CheckCatalogStatus();
    void CloseMenus();
    void RebuildMarkMenu();
    // The open dialog, NULL when none is open.
    KVMagDialog* OpenDialog() const;
    void AddDialog(KVMagDialog* dialog);
    // Removes and deletes the dialogs that closed themselves and the answered message box.
    void ReapDialogs();
    int ForwardToDialog(KVMagDialog* dialog, uint32_t code, int32_t p1, int32_t p2, uint32_t tick);
    int ForwardToMessage(uint32_t code, int32_t p1, int32_t p2, uint32_t tick);
    int ForwardToMenus(int32_t key);
    void RedrawAll();

    // Leaving and the worker.
    void CloseViewer();
    void SavePrivateSettings();
    void PostReadingDownload(uint32_t a, uint32_t b);
    void FindDownloadRecord();
    void ShowConfirmation(uint32_t value, uint32_t b);
    void AskQuestion(Question question, const std::u16string& text, uint8_t style, uint32_t opener);
    void CloseMessage();
    void AnswerQuestion(int confirmed);
    void SetStatus(uint32_t text);
    void ClearStatus() { m_statusShown = 0; }

    void DrawStatus(const Painter& painter);
    void DrawCursor(const Painter& painter);
    // Toolbar buttons: a skin picture drawn through its mask.
    void CreateButton(std::unique_ptr<UIButton>* slot, uint32_t id, int sizeIndex, uint32_t picture, uint32_t mask,
                      int32_t x, int32_t y, Rect* hitRect);
    void SetButtonImages(UIButton* button, int sizeIndex, uint32_t picture, uint32_t mask);
    void KeepNextButtonAtTheEdge();
    void DrawClock(const Painter& painter);

    uint16_t m_screenWidth = 0;
    uint16_t m_screenHeight = 0;
    std::unique_ptr<KVMag> m_mag;
    int m_originalSize = 0;
    int m_areaOpened = 0;
    uint32_t m_viewMode = 0;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    int32_t m_viewX = 0;
    int32_t m_viewY = 0;
    int32_t m_lastPenX = 0;
    int32_t m_lastPenY = 0;
    std::unique_ptr<UIStatic> m_surface;
    std::unique_ptr<UIButton> m_prev;
    std::unique_ptr<UIButton> m_next;
    std::unique_ptr<UIButton> m_menuButton;
    std::unique_ptr<UIButton> m_originalButton;
    Rect m_prevRect;
    Rect m_nextRect;
    Rect m_menuButtonRect;
    Rect m_originalRect;
    int m_nextNormal = 1;
    std::unique_ptr<KVMagMainMenu> m_mainMenu;
    int m_menuOpen = 0;
    Rect m_menuRect;
    std::unique_ptr<KVMagMarkMenu> m_markMenu;
    // The bookmark menu replaced last; kept until the next rebuild in case it is still busy.
    std::unique_ptr<KVMagMarkMenu> m_retiredMarkMenu;
    int m_markMenuOpen = 0;
    Rect m_markRect;
    std::unique_ptr<KVMagAddMark> m_addMark;
    std::unique_ptr<KVMagDelMark> m_delMark;
    std::unique_ptr<KVMagCommend> m_commend;
    std::unique_ptr<UIMessage> m_message;
    std::unique_ptr<UIMessage> m_answeredMessage;
    std::unique_ptr<UIFlash> m_busy;
    int m_busyShown = 0;
    int m_mayBeIncomplete = 0;
    uint32_t m_magazineId = 0;
    uint32_t m_recordWord = 0;
    Question m_question = kNoQuestion;
    uint32_t m_confirmValue = 0;
    uint32_t m_statusText = kDefaultStatusText;
    int m_statusShown = 0;
    std::u16string m_path;
    int m_openError = 0;
    uint32_t m_enterDowns = 0;
    int m_penDragged = 0;
};
