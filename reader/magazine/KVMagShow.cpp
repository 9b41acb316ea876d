#include "KVMagShow.h"

#include "AppController.h"
#include "AppShell.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVMagRequests.h"
#include "KVPage.h"
#include "KVScreenImage.h"
#include "LoadListRecord.h"
#include "ServiceHooks.h"
#include "SkinLoader.h"
#include "StringHelpers.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIStatic.h"

#include <algorithm>

namespace {

// Worker notifications the viewer acts on.
enum : uint32_t {
    kNoteError = 0x3001,
    kNotePageArrived = 0x300A,
    kNoteComplete = 0x300C,
    kNoteWantedPage = 0x3012,
    kNoteFlagResult = 0x301B,
    kNoteReadingFailed = 0x301D,
    kNoteConfirm = 0x301F,
    kNoteRedraw = 0x5601,
    kNoteMessageBox = 0x21F4,
    kAnswerOk = 0x21F5,
};

// Requests the viewer posts.
constexpr uint32_t kRequestReading = 0x4004;
constexpr uint32_t kRequestFlag = 0x4017;
constexpr uint32_t kReadingPriority = 2;

// Texts of the UI table.
constexpr uint32_t kTextFlagError = 48;
constexpr uint32_t kTextConfirmHead = 100;
constexpr uint32_t kTextConfirmTail = 56;
constexpr uint32_t kTextShortOfCredit = 101;
constexpr uint32_t kTextShortOfCreditEnd = 102;
constexpr uint32_t kTextQuit = 77;

constexpr uint32_t kFlagResultRefused = 3;
constexpr int32_t kBusyX = 223;
constexpr int32_t kBusyY = 298;
constexpr uint32_t kBusyInterval = 500;
constexpr int32_t kStatusTextX = 70;
constexpr int32_t kStatusTextY = 110;

int ReadRecordWord(LoadListRecord* record, void* context)
{
    *static_cast<uint32_t*>(context) = record->titleId;
    return 1;
}

std::u16string Decimal(uint32_t value)
{
    char16_t digits[16];
    UIntToWStr(value, digits, 10);
    return digits;
}

uint16_t ScreenSide(int height)
{
    uint16_t w = 0, h = 0;
    AppController::Instance().GetScreenSize(&w, &h);
    return height ? h : w;
}

std::u16string UiText(uint32_t index)
{
    const char16_t* text = AppController::Instance().GetUiText(int(index));
    return text ? text : u"";
}

}  // namespace

KVMagShow::KVMagShow(const char16_t* path, int mayBeIncomplete, int startPage)
    : UIBoard(kBoardId, ScreenSide(0), ScreenSide(1), 0, 0),
      m_screenWidth(ScreenSide(0)),
      m_screenHeight(ScreenSide(1)),
      m_mayBeIncomplete(mayBeIncomplete),
      m_path(path ? path : u"")
{
    AppController& app = AppController::Instance();
    m_viewMode = DataFolders::Instance().GetPrivateSettings()->viewMode == 1 ? 1 : 0;
    app.LoadViewerSkin();
    m_mag = std::make_unique<KVMag>(m_path.c_str(), m_screenWidth, m_screenHeight, mayBeIncomplete, m_viewMode);
    m_magazineId = m_mag->GetMagazineId();
    if (m_mag->HasFailed() || !m_mag->GetPage(std::max(startPage, 0), KVMag::kForwards))
        m_openError = 1;
}

KVMagShow::~KVMagShow()
{
    // The board must not stay on the root board or with the router once it is gone.
    if (UIBoard* parent = GetParent())
        parent->RemoveChild(this, 0, 0);
    ClearChildren();
    EventRouter::Instance().ClearHandler(this);
    AppController::Instance().FreeViewerSkin();
}

UIButton* KVMagShow::GetButton(uint32_t id) const
{
    for (UIButton* b : {m_prev.get(), m_next.get(), m_menuButton.get(), m_originalButton.get()})
        if (b && b->GetId() == id)
            return b;
    return nullptr;
}

void KVMagShow::SetButtonImages(UIButton* button, int sizeIndex, uint32_t normal, uint32_t focused)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    LayoutSize size;
    AppController::Instance().GetLayoutTable().GetSize(&size, sizeIndex);
    button->SetStateImages(skin->GetImage(normal), skin->GetImage(focused), nullptr, nullptr);
    button->SetSize(size.w, size.h);
}

void KVMagShow::CreateButton(std::unique_ptr<UIButton>* slot, uint32_t id, int sizeIndex, uint32_t normal,
                             uint32_t focused, int32_t x, int32_t y, Rect* hitRect)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    LayoutSize size;
    AppController::Instance().GetLayoutTable().GetSize(&size, sizeIndex);
    *slot = std::make_unique<UIButton>(id, size.w, size.h, 1, skin->GetImage(normal), skin->GetImage(focused));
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

    m_surface = std::make_unique<UIStatic>(this, kSurfaceId, 240, 320);
    AddChild(origin.x, origin.y, m_surface.get(), 0, 0);
    CreateButton(&m_prev, kPrevButtonId, 4, 235, 236, 0, h - turn.h, &m_prevRect);
    CreateButton(&m_next, kNextButtonId, 4, 237, 238, w - turn.w, h - turn.h, &m_nextRect);
    CreateButton(&m_originalButton, kOriginalButtonId, 6, 42, 44, w - original.w, 0, &m_originalRect);
    CreateButton(&m_menuButton, kMenuButtonId, 5, 37, 38, origin.x, origin.y, &m_menuButtonRect);
    // The viewer menu opens below its button.
    m_menuRect = Rect{m_menuButtonRect.x, m_menuButtonRect.y + m_menuButtonRect.h, layout.GetMetric(0),
                      layout.GetMetric(2) + 6 * layout.GetMetric(1)};

    UIBoard::GetRoot()->AddChild(origin.x, origin.y, this, 0, 0);
    EventRouter::Instance().SetHandler(this);
    RefreshControls();
    RedrawAll();
    FindDownloadRecord();
}

void KVMagShow::FindDownloadRecord()
{
    uint32_t word = 0;
    if (!ServiceHooks::EditDownloadRecord(m_magazineId, &ReadRecordWord, &word, 0))
        return;
    m_recordWord = word;
    PostReadingDownload(m_magazineId, m_recordWord);
}

void KVMagShow::PostReadingDownload(uint32_t a, uint32_t b)
{
    KVMagRequests::PostRequest(kRequestReading, a, b, kReadingPriority);
}

void KVMagShow::RedrawAll()
{
    if (GetParent())
        UIBoard::GetRoot()->RedrawAll();
}

int KVMagShow::CanToggleOriginalSize() const
{
    return m_viewMode == 0 && m_mag->IsLargerThanScreen();
}

void KVMagShow::RefreshControls()
{
    if (!m_prev)
        return;
    m_originalSize = m_mag->GetOriginalSize();
    m_areaOpened = m_mag->HasOpenedArea();
    m_originalButton->SetVisible(CanToggleOriginalSize(), 0);
    if (m_originalSize) {
        m_prev->SetVisible(0, 0);
        m_next->SetVisible(0, 0);
        return;
    }
    m_prev->SetVisible(m_mag->GetCurrentPageIndex() != 0, 0);
    switch (m_mag->HasNextPresentPage()) {
    case 1:
        SetButtonImages(m_next.get(), 4, 237, 238);
        m_next->SetVisible(1, 0);
        m_nextNormal = 1;
        ShowBusy(0);
        break;
    case 2:
        // The last page: the button turns back to the first.
        SetButtonImages(m_next.get(), 2, 77, 78);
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
    if (m_originalSize && !was) {
        m_scrollX = m_scrollY = m_viewX = m_viewY = 0;
        ApplyScroll();
    }
    SetButtonImages(m_originalButton.get(), 6, m_originalSize ? 43 : 42, m_originalSize ? 45 : 44);
    RefreshControls();
}

void KVMagShow::ShowBusy(int show)
{
    if (!show) {
        if (m_busy && m_busyShown) {
            m_busy->Stop();
            RemoveChild(m_busy.get(), 0, 0);
        }
        m_busyShown = 0;
        return;
    }
    if (m_busyShown)
        return;
    if (!m_busy)
        m_busy = std::make_unique<UIFlash>(UIFlash::kMaskedFrames, kBusyInterval);
    AddChild(kBusyX, kBusyY, m_busy.get(), 0, 1);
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
    m_mag->ToggleOriginalSize();
    UpdateOriginalSizeState();
    RedrawAll();
}

void KVMagShow::GoToCatalog()
{
    if (m_mag->GetOriginalSize()) {
        m_mag->ToggleOriginalSize();
        UpdateOriginalSizeState();
    }
    m_mag->GoToCatalog();
    RefreshControls();
}

void KVMagShow::GoToBookmark(int index)
{
    if (index >= AppController::Instance().GetBookmarkCount(m_magazineId))
        return;
    m_mag->GetPage(AppController::Instance().GetBookmarkPage(m_magazineId, index), KVMag::kForwards);
    RefreshControls();
}

void KVMagShow::CloseMenus()
{
    m_menuOpen = 0;
    m_markMenuOpen = 0;
}

void KVMagShow::OpenViewerMenu() {}
void KVMagShow::ToggleCommend() {}
void KVMagShow::OpenAddMark() {}
void KVMagShow::OpenDelMark() {}
void KVMagShow::ShowMarkMenu(int) {}

void KVMagShow::OnMenuSelect(int select)
{
    if (select == 0 || (select == 1 && m_menuOpen && !m_markMenuOpen && m_menuChosen == kEntryClose)) {
        CloseViewer();
        return;
    }
    if (m_markMenuOpen) {
        if (m_markChosen == 0)
            OpenAddMark();
        else if (m_markChosen == 1)
            OpenDelMark();
        else
            GoToBookmark(m_markChosen - 2);
    } else if (m_menuOpen) {
        switch (m_menuChosen) {
        case kEntrySwitchView:
            m_viewMode = m_viewMode ? 0 : 1;
            m_mag->SetViewMode(m_viewMode);
            RefreshControls();
            break;
        case kEntryCatalog: GoToCatalog(); break;
        case kEntryOriginalSize: ToggleOriginalSize(); break;
        case kEntryBookmarks:
            ShowMarkMenu(1);
            return;
        case kEntryQuit: AskQuestion(kQuitQuestion, UiText(kTextQuit)); break;
        default: break;
        }
    }
    CloseMenus();
    RedrawAll();
}

void KVMagShow::SavePrivateSettings()
{
    PrivateSettings* settings = DataFolders::Instance().GetPrivateSettings();
    settings->viewMode = uint8_t(m_viewMode);
    settings->lastMagazineId = m_magazineId;
    settings->lastPageIndex = uint16_t(std::max<int32_t>(m_mag->GetCurrentPageIndex(), 0));
    DataFolders::Instance().SavePrivateSettings();
}

void KVMagShow::CloseViewer()
{
    SavePrivateSettings();
    KVMagRequests::CancelReadingDownload();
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

void KVMagShow::AskQuestion(Question question, const std::u16string& text)
{
    m_question = question;
    m_questionText = text;
}

void KVMagShow::ShowConfirmation(uint32_t value, uint32_t b)
{
    m_confirmValue = b;
    AccountStatus account;
    DataFolders::Instance().GetAccountStatus(&account);
    std::u16string text = UiText(kTextConfirmHead) + Decimal(value >> 8) + u"." + Decimal(value & 0xFF) +
                          UiText(kTextConfirmTail);
    // Compared in 64 bits, so two large account values cannot wrap round to a small sum.
    if (uint64_t(account.first) + account.second < value)
        text += u"," + UiText(kTextShortOfCredit) + UiText(kTextShortOfCreditEnd);
    AskQuestion(kConfirmQuestion, text);
    EventRouter::Instance().SetHandler(this);
    PostUiMessage(kNoteRedraw, 0, 0);
}

void KVMagShow::AnswerQuestion(int confirmed)
{
    const Question question = m_question;
    m_question = kNoQuestion;
    m_questionText.clear();
    if (question == kQuitQuestion && confirmed) {
        SavePrivateSettings();
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    } else if (question == kConfirmQuestion && confirmed) {
        EventRouter::Instance().SetHandler(this);
        KVMagRequests::PostRequest(kRequestFlag, m_confirmValue, 0, kReadingPriority);
    } else if (question == kConfirmQuestion) {
        CloseViewer();
        return;
    }
    RedrawAll();
}

int KVMagShow::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    switch (code) {
    case kNoteMessageBox:
        AnswerQuestion(id == kAnswerOk);
        return 1;
    case 0x5001:
        // A menu entry tapped: (0 viewer menu / 1 bookmark menu, entry).
        ClearStatus();
        (a ? m_markChosen : m_menuChosen) = int(b);
        OnMenuSelect(1);
        return 1;
    case 0x5002:
        ClearStatus();
        ToggleCommend();
        return 1;
    case 0x5003:
        ClearStatus();
        if (a == 0)
            OpenAddMark();
        else
            OpenDelMark();
        ShowMarkMenu(1);
        return 1;
    default:
        return 0;
    }
}

int KVMagShow::HandleSysMsg(uint32_t code, uint32_t value1, uint32_t value2, uint32_t)
{
    switch (code) {
    case kNoteError:
        if (value2 == kRequestFlag) {
            SetStatus(kTextFlagError);
            RedrawAll();
        }
        return 1;
    case kNotePageArrived:
        if (!m_mayBeIncomplete || value1 != m_magazineId)
            return 1;
        m_mag->OnPagesArrived(value2);
        if (!m_originalSize && !m_nextNormal) {
            RefreshControls();
            RedrawAll();
        }
        return 1;
    case kNoteComplete:
        if (m_mayBeIncomplete && value1 == m_magazineId) {
            m_mag->OnMagazineComplete();
            m_mayBeIncomplete = 0;
            if (!m_originalSize) {
                RefreshControls();
                RedrawAll();
            }
        }
        return 1;
    case kNoteWantedPage:
        if (value1 != m_magazineId || value2 == 0)
            return 1;
        ShowBusy(0);
        m_mag->RefreshPageTable();
        m_mag->GetPage(int32_t(value2) - 1, KVMag::kForwards);
        RefreshControls();
        RedrawAll();
        return 1;
    case kNoteFlagResult:
        m_question = kNoQuestion;
        if (value1 == kFlagResultRefused)
            SetStatus(kDefaultStatusText);
        else
            PostReadingDownload(m_magazineId, m_recordWord);
        RedrawAll();
        return 1;
    case kNoteReadingFailed:
        if (!IsMessageShown())
            PostReadingDownload(value1, value2);
        return 1;
    case kNoteConfirm:
        if (!IsMessageShown())
            ShowConfirmation(value1, value2);
        return 1;
    case kNoteRedraw:
        RedrawAll();
        return 1;
    case kNoteMessageBox:
        AnswerQuestion(value1 == kAnswerOk);
        return 1;
    case kMsgUiTimerExpired:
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

void KVMagShow::DrawCursor(KVScreenImage* surface, int32_t x, int32_t y)
{
    const KVPage* page = m_mag->GetCurrentPage();
    const int onArea = page && page->GetSelected() >= 0;
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    surface->DrawSpriteMaskedAt(skin->GetImage(onArea ? 33 : 35), skin->GetImage(onArea ? 34 : 36), x + m_viewX,
                                y + m_viewY);
}

void KVMagShow::DrawStatus(KVScreenImage* surface, int32_t, int32_t)
{
    const std::u16string text = IsMessageShown() ? m_questionText : UiText(m_statusText);
    Rect box;
    AppController::Instance().GetLayoutTable().GetRect(&box, 1);
    surface->FillRect(box, MakeColour(239, 239, 239));
    surface->DrawRect(box, MakeColour(110, 110, 110));
    const TextStyle style{12, 0, 17, 17, 17, 0};
    surface->DrawString(kStatusTextX, kStatusTextY, text.c_str(), &style);
}

void KVMagShow::Show(KVScreenImage* surface, int32_t x, int32_t y)
{
    if (!surface)
        return;
    m_mag->Show(surface);
    if (m_enterDowns > kHeldKeyDowns)
        m_mag->DrawAreas(surface, 1);
    if (m_originalSize && !m_mag->HasOpenedArea())
        DrawCursor(surface, x, y);
    if (m_statusShown || IsMessageShown())
        DrawStatus(surface, x, y);
}
