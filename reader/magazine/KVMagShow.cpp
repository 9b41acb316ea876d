/*
 * The magazine viewer board. It opens the file through KVMag and, once the magazine has opened,
 * builds the page surface, turn buttons, menus and dialogs as its own children, then turns taps,
 * menu reports and system notices into page changes. Open either reports failure and sends the
 * user back to the main screens, or calls CreateControls, which attaches the board to the root,
 * makes it the event handler and starts the reading download. RefreshControls derives the buttons'
 * state from KVMag after each change, and RedrawAll repaints the root. Only one message box is
 * held at a time; m_question records which question it asks, so AnswerQuestion can act on the
 * reply.
 */
#include "KVMagShow.h"

#include "Amount.h"

#include "LastError.h"

#include "ActivityRecord.h"
#include "AppController.h"
#include "MainWindow.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVMagAddMark.h"
#include "KVMagCommend.h"
#include "KVMagDelMark.h"
#include "KVMagMainMenu.h"
#include "KVMagMarkMenu.h"
#include "WorkerRequests.h"
#include "KVPage.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "ServiceHooks.h"
#include "SkinLoader.h"
#include "StringHelpers.h"
#include "TextIds.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIMessage.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "platform/PlatformClock.h"
#include "platform/Shell.h"

#include <algorithm>

namespace {

// The same priority is used for the reading download and for the flag request sent after a
// confirmed charge.
constexpr uint32_t kReadingPriority = 2;

// Texts of the tip table: status lines, questions and the confirmation of a charge.
constexpr uint32_t kTextConfirmHead = 100;
constexpr uint32_t kTextShortOfCredit = 101;
constexpr uint32_t kTextShortOfCreditEnd = 102;
constexpr uint32_t kTextMessageCaption = 63;
// Texts of the UI table.
constexpr uint32_t kTextMarkSuffix = 16;
// Message-box buttons in the viewer.

constexpr uint32_t kFlagResultRefused = 3;
// The wait indicator stands in the next button's corner, this far in from the screen's
// right and bottom edges (223, 298 on 240 x 320), so it shows on every screen size.
constexpr int32_t kBusyFromRight = 240 - 223;
constexpr int32_t kBusyFromBottom = 320 - 298;
constexpr uint32_t kBusyInterval = 500;
constexpr int32_t kStatusTextX = 70;
constexpr int32_t kStatusTextY = 110;
constexpr uint32_t kClockStrip = 39;

// Callback for EditDownloadRecord: it copies the record's titleId into the 32-bit word that
// context points to and always returns 1.
int ReadRecordWord(LoadListRecord* record, void* context)
{
    *static_cast<uint32_t*>(context) = record->titleId;
    return 1;
}

std::u16string Decimal(uint32_t value)
{
    // 16 units hold any 32-bit value in base 10: at most 10 digits and the terminator.
    char16_t digits[16];
    UIntToWStr(value, digits, 10);
    return digits;
}

uint16_t ScreenSide(int height)
{
    uint16_t w = 0, h = 0;
    AppController::Instance().GetScreenSize(&w, &h);
    // Any non-zero argument selects the height.
    return height ? h : w;
}

std::u16string UiText(uint32_t index)
{
    const char16_t* text = AppController::Instance().GetUiText(int(index));
    // A missing text becomes empty, so callers can concatenate without checking for null.
    return text ? text : u"";
}

std::u16string TipText(uint32_t index)
{
    const char16_t* text = AppController::Instance().GetTipText(int(index));
    return text ? text : u"";
}

// A dialog that closed itself leaves the board and is deleted.
template <class Dialog>
int Reap(UIBoard* board, std::unique_ptr<Dialog>* slot)
{
    // Returns 1 only when a dialog was actually removed, so the caller redraws at most once.
    if (!*slot || !(*slot)->IsClosed())
        return 0;
    board->RemoveChild(slot->get(), 0, 0);
    slot->reset();
    return 1;
}

// Only the address is stored; a table passed to InstallBuildTable must outlive every viewer.
const KVMagShow::BuildTable* g_build = &KVMagShow::kPocketPc;

}  // namespace

// Default behaviour: a declined charge closes the viewer, the flag request carries magazine 0, and
// the mark menu opens level with the viewer menu. The empty status box makes DrawStatus use layout
// rect 1.
const KVMagShow::BuildTable KVMagShow::kPocketPc{
    .stayOnDeclinedCharge = false,
    .flagNamesMagazine = false,
    .markMenuFromTop = false,
    .statusBox = {},
    .statusTextX = kStatusTextX,
    .statusTextY = kStatusTextY,
};

void KVMagShow::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const KVMagShow::BuildTable& KVMagShow::GetBuildTable()
{
    return *g_build;
}

KVMagShow::KVMagShow(const char16_t* path, int mayBeIncomplete, int startPage)
    : UIBoard(kBoardId, ScreenSide(0), ScreenSide(1), 0, 0),
      m_screenWidth(ScreenSide(0)),
      m_screenHeight(ScreenSide(1)),
      m_mayBeIncomplete(mayBeIncomplete),
      m_path(path ? path : u"")
{
    AppController& app = AppController::Instance();
    // Any stored view mode other than 1 is treated as 0.
    m_viewMode = DataFolders::Instance().GetPrivateSettings()->viewMode == 1 ? 1 : 0;
    app.LoadViewerSkin();
    m_mag = std::make_unique<KVMag>(m_path.c_str(), m_screenWidth, m_screenHeight, mayBeIncomplete, m_viewMode);
    m_magazineId = m_mag->GetMagazineId();
    // A negative start page is read as page 0. The open counts as failed when KVMag reports
    // failure or cannot produce that page.
    if (m_mag->HasFailed() || !m_mag->GetPage(std::max(startPage, 0), KVMag::kForwards))
        m_openError = 1;
}

KVMagShow* KVMagShow::Open(const char16_t* path, int mayBeIncomplete, int startPage)
{
    // The board is returned in both cases. After a failure it has no controls, and the router's
    // handler has been cleared.
    auto* viewer = new KVMagShow(path, mayBeIncomplete, startPage);
    if (!viewer->IsOpen()) {
        viewer->ReportOpenFailure();
        EventRouter::Instance().SetHandler(nullptr);
        PostUiMessage(kEventBackToMain, 0, 0);
    } else {
        viewer->CreateControls();
    }
    return viewer;
}

void KVMagShow::ReportOpenFailure() const
{
    // The user asked for this magazine: say that it did not open before the main screens
    // come back in its place.
    plat::Shell::Instance().MessageBox(TipText(tip::kOpenFailed), TipText(kTextMessageCaption), 0);
}

KVMagShow::~KVMagShow()
{
    // The board must not stay on the root board or with the router once it is gone.
    if (UIBoard* parent = GetParent())
        parent->RemoveChild(this, 0, 0);
    ClearChildren();
    EventRouter::Instance().ClearHandler(this);
    // Releases the skin loaded in the constructor.
    AppController::Instance().FreeViewerSkin();
}

UIButton* KVMagShow::GetButton(uint32_t id) const
{
    for (UIButton* b : {m_prev.get(), m_next.get(), m_menuButton.get(), m_originalButton.get()})
        if (b && b->GetId() == id)
            return b;
    return nullptr;
}

void KVMagShow::SetButtonImages(UIButton* button, int sizeIndex, uint32_t picture, uint32_t mask)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    LayoutSize size;
    AppController::Instance().GetLayoutTable().GetSize(&size, sizeIndex);
    // Each toolbar picture comes with its mask: the one look serves every state.
    const ImageCell* image = skin->GetImage(picture);
    const ImageCell* maskCell = skin->GetImage(mask);
    button->SetStateImages(image, image, image, image);
    button->SetStateMasks(maskCell, maskCell, maskCell, maskCell);
    button->SetSize(size.w, size.h);
}

// The last page's picture is wider than the next page's: the button grows to the left, so that
// its right border stays on the screen.
void KVMagShow::KeepNextButtonAtTheEdge()
{
    const Rect r = m_next->GetRect();
    // On a 240-wide screen, a button 50 wide moves to x = 190. The hit rect moves with it, so taps
    // still match the picture.
    m_next->SetPosition(m_screenWidth - r.w, r.y);
    m_nextRect = Rect{m_screenWidth - r.w, r.y, r.w, r.h};
}

void KVMagShow::CreateButton(std::unique_ptr<UIButton>* slot, uint32_t id, int sizeIndex, uint32_t picture,
                             uint32_t mask, int32_t x, int32_t y, Rect* hitRect)
{
    LayoutSize size;
    AppController::Instance().GetLayoutTable().GetSize(&size, sizeIndex);
    *slot = std::make_unique<UIButton>(id, size.w, size.h, 1, nullptr);
    SetButtonImages(slot->get(), sizeIndex, picture, mask);
    AddChild(x, y, slot->get(), 0, 0);
    *hitRect = Rect{x, y, size.w, size.h};
}

void KVMagShow::CreateControls()
{
    AppController& app = AppController::Instance();
    const LayoutTable& layout = app.GetLayoutTable();
    LayoutPoint origin;
    layout.GetPoint(&origin, 0);
    LayoutSize turn, menu, original;
    layout.GetSize(&turn, 4);
    layout.GetSize(&menu, 5);
    layout.GetSize(&original, 6);
    const int32_t w = m_screenWidth, h = m_screenHeight;

    m_surface = std::make_unique<UIStatic>(this, kSurfaceId, w, h);
    AddChild(origin.x, origin.y, m_surface.get(), 0, 0);
    // Previous sits bottom-left, next bottom-right, original size top-right and the menu button at
    // the layout origin. Each hit rect is recorded for tap testing.
    CreateButton(&m_prev, kPrevButtonId, 4, 235, 236, 0, h - turn.h, &m_prevRect);
    CreateButton(&m_next, kNextButtonId, 4, 237, 238, w - turn.w, h - turn.h, &m_nextRect);
    CreateButton(&m_originalButton, kOriginalButtonId, 6, 42, 44, w - original.w, 0, &m_originalRect);
    CreateButton(&m_menuButton, kMenuButtonId, 5, 37, 38, origin.x, origin.y, &m_menuButtonRect);
    // The viewer menu opens below its button; the bookmark menu beside it.
    m_mainMenu = std::make_unique<KVMagMainMenu>(m_viewMode);
    m_mainMenu->SetListener(this);
    const Rect board = m_mainMenu->GetRect();
    m_menuRect = Rect{m_menuButtonRect.x, m_menuButtonRect.y + m_menuButtonRect.h, board.w, board.h};
    // The mark rect's size stays 0 until ShowMarkMenu builds a menu and copies its size in.
    m_markRect = Rect{m_menuRect.x + m_menuRect.w, GetBuildTable().markMenuFromTop ? 0 : m_menuRect.y, 0, 0};

    // Attaching to the root comes first, because RedrawAll draws nothing while the board has no
    // parent.
    UIBoard::GetRoot()->AddChild(origin.x, origin.y, this, 0, 0);
    EventRouter::Instance().SetHandler(this);
    RefreshControls();
    RedrawAll();
    FindDownloadRecord();
}

void KVMagShow::FindDownloadRecord()
{
    uint32_t word = 0;
    // Without a download record for this magazine, no reading download is posted.
    if (!ServiceHooks::Worker().EditDownloadRecord(m_magazineId, &ReadRecordWord, &word, 0))
        return;
    m_recordWord = word;
    PostReadingDownload(m_magazineId, m_recordWord);
}

void KVMagShow::PostReadingDownload(uint32_t a, uint32_t b)
{
    ServiceHooks::Worker().PostRequest(request::kReadingDownload, a, b, kReadingPriority);
}

void KVMagShow::RedrawAll()
{
    if (GetParent())
        UIBoard::GetRoot()->RedrawAll();
}

int KVMagShow::CanToggleOriginalSize() const
{
    // Original size is offered only in view mode 0 and only when the page is larger than the
    // screen.
    return m_viewMode == 0 && m_mag->IsLargerThanScreen();
}

void KVMagShow::RefreshControls()
{
    // Without controls, which is the case after a failed open, there is nothing to refresh.
    if (!m_prev)
        return;
    m_originalSize = m_mag->GetOriginalSize();
    m_areaOpened = m_mag->HasOpenedArea();
    // A page without a background switches the magazine to text view on its own.
    if (m_mag->GetViewMode() != m_viewMode) {
        m_viewMode = m_mag->GetViewMode();
        m_mainMenu->SetViewModeIcon(m_viewMode);
    }
    m_originalButton->SetVisible(CanToggleOriginalSize(), 0);
    const KVPage* page = m_mag->GetCurrentPage();
    m_mainMenu->SetEntryEnabled(kEntryOriginalSize, CanToggleOriginalSize());
    // Switch view stays enabled only outside original size and only on a page with a background
    // picture.
    m_mainMenu->SetEntryEnabled(kEntrySwitchView, !m_originalSize && page && page->HasBackgroundPicture());
    if (m_originalSize) {
        m_prev->SetVisible(0, 0);
        m_next->SetVisible(0, 0);
        return;
    }
    m_prev->SetVisible(m_mag->GetCurrentPageIndex() != 0, 0);
    // 1 means a later page is present, 2 means this is the last page, and any other value means
    // the next page has not arrived.
    switch (m_mag->HasNextPresentPage()) {
    case 1:
        SetButtonImages(m_next.get(), 4, 237, 238);
        KeepNextButtonAtTheEdge();
        m_next->SetVisible(1, 0);
        // m_nextNormal marks whether the next button shows a plain page turn. Reading-page notices
        // refresh the controls only while it is 0.
        m_nextNormal = 1;
        ShowBusy(0);
        break;
    case 2:
        // The last page: the button turns back to the first.
        SetButtonImages(m_next.get(), 2, 77, 78);
        KeepNextButtonAtTheEdge();
        m_next->SetVisible(1, 0);
        m_nextNormal = 0;
        ShowBusy(0);
        break;
    default:
        // No later page has arrived yet: wait in the button's place.
        m_next->SetVisible(0, 0);
        m_nextNormal = 0;
        ShowBusy(1);
        break;
    }
}

void KVMagShow::UpdateOriginalSizeState()
{
    const int was = m_originalSize;
    m_originalSize = m_mag->GetOriginalSize();
    // Entering original size resets the scroll and the cursor to the top-left corner; leaving it
    // keeps them.
    if (m_originalSize && !was) {
        m_scrollX = m_scrollY = m_viewX = m_viewY = 0;
        ApplyScroll();
    }
    // When original size is on, pictures 43/45 are used; when it is off, 42/44.
    SetButtonImages(m_originalButton.get(), 6, m_originalSize ? 43 : 42, m_originalSize ? 45 : 44);
    m_mainMenu->SetOriginalSizeIcon(m_originalSize);
    RefreshControls();
}

void KVMagShow::ShowBusy(int show)
{
    if (!show) {
        // The indicator is removed only while it is shown. The object itself is kept for the next
        // wait.
        if (m_busy && m_busyShown) {
            m_busy->Stop();
            RemoveChild(m_busy.get(), 0, 0);
        }
        m_busyShown = 0;
        return;
    }
    // A repeated show leaves the indicator where it is and does not restart it.
    if (m_busyShown)
        return;
    if (!m_busy)
        m_busy = std::make_unique<UIFlash>(UIFlash::kMaskedFrames, kBusyInterval);
    // On a 240 x 320 screen this gives (223, 298), the next button's corner.
    AddChild(int32_t(m_screenWidth) - kBusyFromRight, int32_t(m_screenHeight) - kBusyFromBottom, m_busy.get(), 0, 1);
    m_busyShown = 1;
    m_busy->Start();
}

void KVMagShow::CheckCatalogStatus()
{
    if (m_mag->GetCatalogStatus() == KVMag::kStatusNotDownloaded)
        ShowBusy(1);
}

void KVMagShow::TurnForwards()
{
    // The last-page state is read before NextPage moves the page. When that state is 2 and
    // NextPage fails, the viewer wraps round to page 0.
    const int nothingLater = m_mag->HasNextPresentPage() == 2;
    if (!m_mag->NextPage() && nothingLater)
        m_mag->GetPage(0, KVMag::kForwards);
    RefreshControls();
    RedrawAll();
}

void KVMagShow::TurnBackwards()
{
    m_mag->PrevPage();
    RefreshControls();
    RedrawAll();
}

void KVMagShow::ToggleOriginalSize()
{
    if (!CanToggleOriginalSize())
        return;
    if (m_mag->ToggleOriginalSize())
        ActivityRecord::Instance().CountEvent(ActivityRecord::kOriginalSize);
    UpdateOriginalSizeState();
    RedrawAll();
}

void KVMagShow::GoToCatalog()
{
    // Original size is left first, so the catalog opens in the normal view with the controls
    // updated.
    if (m_mag->GetOriginalSize()) {
        m_mag->ToggleOriginalSize();
        UpdateOriginalSizeState();
    }
    m_mag->GoToCatalog();
    RefreshControls();
}

void KVMagShow::GoToBookmark(int index)
{
    // An index beyond the current bookmark count, for example after a deletion, is ignored.
    if (index >= AppController::Instance().GetBookmarkCount(m_magazineId))
        return;
    m_mag->GetPage(AppController::Instance().GetBookmarkPage(m_magazineId, index), KVMag::kForwards);
    RefreshControls();
}

void KVMagShow::CloseMenus()
{
    // The mark menu goes first, so both boards are off the screen when m_menuOpen is cleared.
    ShowMarkMenu(0);
    if (m_mainMenu)
        RemoveChild(m_mainMenu.get(), 0, 0);
    m_menuOpen = 0;
}

void KVMagShow::OpenViewerMenu()
{
    if (!m_mainMenu || m_menuOpen)
        return;
    AddChild(m_menuRect.x, m_menuRect.y, m_mainMenu.get(), 0, 0);
    m_menuOpen = 1;
    RedrawAll();
}

void KVMagShow::ShowMarkMenu(int show)
{
    if (m_markMenu)
        RemoveChild(m_markMenu.get(), 0, 0);
    m_markMenuOpen = 0;
    if (show) {
        // Built afresh each time, so it lists the bookmarks as they are now.
        m_retiredMarkMenu = std::move(m_markMenu);
        m_markMenu = std::make_unique<KVMagMarkMenu>(m_magazineId);
        m_markMenu->SetListener(this);
        const Rect r = m_markMenu->GetRect();
        m_markRect.w = r.w;
        m_markRect.h = r.h;
        AddChild(m_markRect.x, m_markRect.y, m_markMenu.get(), 0, 0);
        m_markMenuOpen = 1;
    }
    RedrawAll();
}

void KVMagShow::RebuildMarkMenu()
{
    if (m_markMenuOpen)
        ShowMarkMenu(1);
}

KVMagDialog* KVMagShow::OpenDialog() const
{
    // Only one dialog may be open at a time; a dialog that has closed but not yet been reaped does
    // not count.
    for (KVMagDialog* d : {static_cast<KVMagDialog*>(m_addMark.get()), static_cast<KVMagDialog*>(m_delMark.get()),
                           static_cast<KVMagDialog*>(m_commend.get())})
        if (d && !d->IsClosed())
            return d;
    return nullptr;
}

void KVMagShow::AddDialog(KVMagDialog* dialog)
{
    LayoutPoint origin;
    AppController::Instance().GetLayoutTable().GetPoint(&origin, 0);
    dialog->SetListener(this);
    AddChild(origin.x, origin.y, dialog, 0, 0);
    RedrawAll();
}

void KVMagShow::ReapDialogs()
{
    int reaped = Reap(this, &m_addMark);
    reaped |= Reap(this, &m_delMark);
    reaped |= Reap(this, &m_commend);
    // A message box closed during an earlier event is freed here, at the next system message.
    m_answeredMessage.reset();
    if (reaped)
        RedrawAll();
}

void KVMagShow::ToggleCommend()
{
    // A second request for the same dialog closes it. ReapDialogs removes it at the next system
    // message.
    if (m_commend) {
        m_commend->Close();
        return;
    }
    if (OpenDialog())
        return;
    m_commend = std::make_unique<KVMagCommend>();
    AddDialog(m_commend.get());
}

void KVMagShow::OpenAddMark()
{
    if (m_addMark) {
        m_addMark->Close();
        return;
    }
    // Adding needs the mark menu with its add entry enabled, which means fewer than three
    // bookmarks.
    if (OpenDialog() || !m_markMenu || !m_markMenu->IsEntryEnabled(KVMagMarkMenu::kEntryAdd))
        return;
    const int32_t page = std::max<int32_t>(m_mag->GetCurrentPageIndex(), 0);
    // On page 12, the proposed name is "12" followed by UI text 16.
    const std::u16string name = Decimal(uint32_t(page)) + UiText(kTextMarkSuffix);
    m_addMark = std::make_unique<KVMagAddMark>(m_magazineId, uint16_t(page), name.c_str());
    AddDialog(m_addMark.get());
}

void KVMagShow::OpenDelMark()
{
    if (m_delMark) {
        m_delMark->Close();
        return;
    }
    if (OpenDialog() || !m_markMenu || !m_markMenu->IsEntryEnabled(KVMagMarkMenu::kEntryDelete))
        return;
    m_delMark = std::make_unique<KVMagDelMark>(m_magazineId);
    AddDialog(m_delMark.get());
}

void KVMagShow::OnMenuSelect(int select)
{
    // Select 0 always closes. Select 1 closes only when the viewer menu is showing without the
    // bookmark menu and Close is chosen.
    if (select == 0 || (select == 1 && m_menuOpen && !m_markMenuOpen && m_mainMenu->GetChosen() == kEntryClose)) {
        CloseViewer();
        return;
    }
    if (m_markMenuOpen) {
        const int chosen = m_markMenu->GetChosen();
        if (chosen == KVMagMarkMenu::kEntryAdd)
            OpenAddMark();
        else if (chosen == KVMagMarkMenu::kEntryDelete)
            OpenDelMark();
        else
            GoToBookmark(chosen - KVMagMarkMenu::kFirstBookmark);
    } else if (m_menuOpen) {
        switch (m_mainMenu->GetChosen()) {
        case kEntrySwitchView:
            // The new mode is the opposite of the magazine's current mode, not of the stored one.
            m_viewMode = m_mag->GetViewMode() ? 0 : 1;
            m_mag->SetViewMode(m_viewMode);
            m_mainMenu->SetViewModeIcon(m_viewMode);
            RefreshControls();
            break;
        case kEntryCatalog: GoToCatalog(); break;
        case kEntryOriginalSize: ToggleOriginalSize(); break;
        case kEntryBookmarks:
            ShowMarkMenu(1);
            // Returning here keeps both menus on screen so a bookmark entry can be picked next.
            return;
        // The question is asked and the menus below still close.
        case kEntryQuit: AskQuestion(kQuitQuestion, TipText(tip::kQuitAsked), kQuitStyle, kQuitOpener); break;
        default: break;
        }
    }
    CloseMenus();
    RedrawAll();
}

void KVMagShow::SavePrivateSettings()
{
    const uint16_t page = uint16_t(std::max<int32_t>(m_mag->GetCurrentPageIndex(), 0));
    DataFolders::Instance().ChangePrivateSettings([&](PrivateSettings& settings) {
        settings.viewMode = uint8_t(m_viewMode);
        settings.lastMagazineId = m_magazineId;
        settings.lastPageIndex = page;
    });
}

void KVMagShow::SaveForQuit()
{
    // A magazine that did not open has no place to keep.
    if (IsOpen())
        SavePrivateSettings();
}

void KVMagShow::CloseViewer()
{
    SavePrivateSettings();
    ServiceHooks::Worker().CancelReadingDownload();
    // Copied so the text handed on does not belong to the board being replaced.
    const std::u16string path = m_path;
    const uint16_t page = uint16_t(std::max<int32_t>(m_mag->GetCurrentPageIndex(), 0));
    // The controller posts this board's deletion; it stays alive until this handler returns.
    AppController::Instance().ShowMainScreen(path.c_str(), m_magazineId, page, 1);
}

void KVMagShow::SetStatus(uint32_t text)
{
    m_statusText = text;
    m_statusShown = 1;
}

void KVMagShow::AskQuestion(Question question, const std::u16string& text, uint8_t style, uint32_t opener)
{
    CloseMessage();
    // The box refuses a text beyond its length and would ask with none: it gets what fits.
    const std::u16string shown = text.substr(0, UIMessage::kMaxText);
    m_message = std::make_unique<UIMessage>(shown.c_str(), style, opener);
    m_message->SetListener(this);
    const UIMessage::Layout& layout = UIMessage::GetLayout();
    m_message->MoveChild(layout.footOkX, layout.footButtonsY, UIMessage::kOkId);
    m_message->MoveChild(layout.footCancelX, layout.footButtonsY, UIMessage::kCancelId);
    // The OK and Cancel buttons and the box itself are placed from the shared message layout; the
    // box is modal.
    AddModalChild(layout.footX, layout.footY, m_message.get());
    // Set after AskQuestion's CloseMessage, which resets m_question.
    m_question = question;
}

void KVMagShow::CloseMessage()
{
    m_question = kNoQuestion;
    if (!m_message)
        return;
    EndModal();
    RemoveChild(m_message.get(), 0, 0);
    // It may be answering from its own event: deleted once that has returned.
    m_answeredMessage = std::move(m_message);
}

std::u16string KVMagShow::GetQuestionText() const
{
    return m_message ? m_message->GetText() : u"";
}

void KVMagShow::ShowConfirmation(uint32_t value, uint32_t b)
{
    // value is the price shown; b is kept for the flag request sent if the charge is confirmed.
    m_confirmValue = b;
    AccountStatus account;
    DataFolders::Instance().GetAccountStatus(&account);
    const Amount price = Amount::FromWord(value);
    std::u16string text = TipText(kTextConfirmHead) + price.Text() + TipText(tip::kCurrency);
    // Summed in hundredths of 64 bits, so two large account values cannot wrap round to a small sum.
    if (Amount::FromWord(account.first) + Amount::FromWord(account.second) < price) {
        text += u',';
        text += TipText(kTextShortOfCredit);
        text += TipText(kTextShortOfCreditEnd);
    }
    AskQuestion(kConfirmQuestion, text, kConfirmStyle, kConfirmOpener);
    // The viewer takes the router back and posts a redraw through the queue, so the box appears
    // once the current handler returns.
    EventRouter::Instance().SetHandler(this);
    PostUiMessage(kMsgViewerRedraw, 0, 0);
}

void KVMagShow::AnswerQuestion(int confirmed)
{
    // Read before CloseMessage resets m_question to kNoQuestion.
    const Question question = m_question;
    CloseMessage();
    if (question == kQuitQuestion && confirmed) {
        SaveForQuit();
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    } else if (question == kConfirmQuestion && confirmed) {
        EventRouter::Instance().SetHandler(this);
        // With flagNamesMagazine off, the request carries 0 in place of the magazine id.
        const uint32_t magazine = GetBuildTable().flagNamesMagazine ? m_magazineId : 0;
        ServiceHooks::Worker().PostRequest(request::kMagazineFlag, m_confirmValue, magazine, kReadingPriority);
    } else if (question == kConfirmQuestion && GetBuildTable().stayOnDeclinedCharge) {
        // The reading download stops; the pages already here stay readable.
        ServiceHooks::Worker().CancelReadingDownload();
        RefreshControls();
    } else if (question == kConfirmQuestion) {
        // Returns without RedrawAll, because ShowMainScreen replaces this board.
        CloseViewer();
        return;
    }
    RedrawAll();
}

int KVMagShow::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    switch (code) {
    case kNotifyMessageAnswered:
        if (m_message)
            AnswerQuestion(id == kNotifyMessageOk);
        return 1;
    case kNotifyMenuChosen:
        // A menu entry tapped: (0 viewer menu / 1 bookmark menu, entry).
        ClearStatus();
        // a picks the menu. A report from a menu that is not open is dropped without acting.
        if (a && m_markMenuOpen)
            m_markMenu->SetChosen(int(b));
        else if (!a && m_menuOpen)
            m_mainMenu->SetChosen(int(b));
        else
            return 1;
        OnMenuSelect(1);
        return 1;
    case kNotifyRecommendClosing:
        ClearStatus();
        ToggleCommend();
        return 1;
    case kNotifyMarkDialogClosing:
        ClearStatus();
        // The closing dialog's own Open call sees the open dialog and closes it. The mark menu is
        // then rebuilt to show the changed bookmarks.
        if (a == 0)
            OpenAddMark();
        else
            OpenDelMark();
        RebuildMarkMenu();
        return 1;
    default:
        return 0;
    }
}

int KVMagShow::HandleSysMsg(uint32_t code, uint32_t value1, uint32_t value2, uint32_t)
{
    // Closed dialogs are reaped at every system message, before the code is handled.
    ReapDialogs();
    switch (code) {
    case notify::kError: {
        // What the storage refused (a page, the magazine's record) is told like the flag's
        // failure; the error number is the low half of the notice's first value.
        const uint32_t tip =
            value2 == request::kMagazineFlag ? tip::kFlagError : uint32_t(StorageErrorTip(notify::ErrorNumber(value1)));
        // An error with no matching tip leaves the status untouched.
        if (tip) {
            SetStatus(tip);
            RedrawAll();
        }
        return 1;
    }
    case notify::kReadingPage:
        // The notice counts only while the magazine may still be incomplete, and only for this
        // magazine.
        if (!m_mayBeIncomplete || value1 != m_magazineId)
            return 1;
        m_mag->OnPagesArrived(value2);
        // A refresh is needed only when the next button is waiting or on the last page. An
        // ordinary next button already points at a present page.
        if (!m_originalSize && !m_nextNormal) {
            RefreshControls();
            RedrawAll();
        }
        return 1;
    case notify::kReadingComplete:
        if (m_mayBeIncomplete && value1 == m_magazineId) {
            m_mag->OnMagazineComplete();
            // Later reading-page notices for this magazine are ignored from now on.
            m_mayBeIncomplete = 0;
            if (!m_originalSize) {
                RefreshControls();
                RedrawAll();
            }
        }
        return 1;
    case notify::kWaitedPageArrived:
        if (value1 != m_magazineId || value2 == 0)
            return 1;
        ShowBusy(0);
        m_mag->RefreshPageTable();
        // value2 is a 1-based page number, with 0 meaning none: value2 = 3 opens page index 2.
        m_mag->GetPage(int32_t(value2) - 1, KVMag::kForwards);
        RefreshControls();
        RedrawAll();
        return 1;
    case notify::kFlagResult:
        CloseMessage();
        // A refusal shows the default status. Any other result restarts the reading download with
        // the recorded word.
        if (value1 == kFlagResultRefused)
            SetStatus(kDefaultStatusText);
        else
            PostReadingDownload(m_magazineId, m_recordWord);
        RedrawAll();
        return 1;
    case notify::kReadingStopped:
        // While a question is on screen, the notice is dropped rather than stacking a second
        // request or box.
        if (!IsMessageShown())
            PostReadingDownload(value1, value2);
        return 1;
    case notify::kMagazineRefused:
        if (!IsMessageShown())
            ShowConfirmation(value1, value2);
        return 1;
    case kMsgViewerRedraw:
        RedrawAll();
        return 1;
    case kNotifyMessageAnswered:
        // The box's answer when it came through the queue.
        if (m_message)
            AnswerQuestion(value1 == kNotifyMessageOk);
        return 1;
    case kMsgUiTimerExpired:
        // The busy timer animates the indicator only while it is shown. The frames timer resets
        // the held-key count and redraws, which clears the drawn areas.
        if (value1 == kBusyTimerId && m_busy && m_busyShown) {
            EventRouter::Instance().SetHandler(this);
            m_busy->Animate();
        } else if (value1 == kFramesTimerId) {
            m_enterDowns = 0;
            RedrawAll();
        }
        return 1;
    default:
        return 0;
    }
}

void KVMagShow::DrawCursor(const Painter& painter)
{
    const KVPage* page = m_mag->GetCurrentPage();
    // A selected area (index 0 or more) gets cursor pictures 33/34; otherwise 35/36 are used.
    const int onArea = page && page->GetSelected() >= 0;
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    painter.DrawSpriteMaskedAt(skin->GetImage(onArea ? 33 : 35), skin->GetImage(onArea ? 34 : 36), m_viewX, m_viewY);
}

void KVMagShow::DrawStatus(const Painter& painter)
{
    const std::u16string text = TipText(m_statusText);
    const BuildTable& build = GetBuildTable();
    Rect box = build.statusBox;
    // A build without a status box of its own uses layout rect 1.
    if (box.w <= 0 || box.h <= 0)
        AppController::Instance().GetLayoutTable().GetRect(&box, 1);
    painter.FillRect(box, MakeColour(239, 239, 239));
    painter.DrawRect(box, MakeColour(110, 110, 110));
    const TextStyle style{12, 0, 17, 17, 17, 0};
    painter.DrawString(build.statusTextX, build.statusTextY, text.c_str(), &style);
}

// The page, the status box and the clock fill the screen; the cursor moves with the board.
void KVMagShow::ShowRect(const Painter& painter)
{
    const Painter screen = painter.OnScreen();
    m_mag->Show(screen);
    // Areas are outlined only once more than kHeldKeyDowns Enter presses have been counted.
    if (m_enterDowns > kHeldKeyDowns)
        m_mag->DrawAreas(screen, 1);
    // The cursor uses the board's painter, so it moves with the board. The page, status and clock
    // use the screen painter.
    if (m_originalSize && !m_mag->HasOpenedArea())
        DrawCursor(painter);
    if (m_statusShown)
        DrawStatus(screen);
    DrawClock(screen);
}

void KVMagShow::DrawClock(const Painter& painter)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    if (const ImageCell* strip = skin->GetImage(kClockStrip))
        painter.DrawSprite(strip, 0, 0, nullptr);
    const plat::LocalTime now = plat::Clock::Now();
    // Minutes are always two digits, while the hour is not padded: 9 and 7 give "9:07".
    char16_t minutes[4] = {char16_t(u'0' + now.minute / 10 % 10), char16_t(u'0' + now.minute % 10), 0};
    const std::u16string text = Decimal(now.hour) + u":" + minutes;
    const TextStyle style{13, 0, 0, 82, 169, 0};
    // Drawn twice, one pixel apart, for a bolder figure.
    for (int32_t x : {22, 21})
        painter.DrawString(x, 5, text.c_str(), &style);
}
