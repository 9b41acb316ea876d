/*
 * Implements the online magazine board. Start builds the board's children: background, clock, the
 * text list or the cover strip, the action tree and the soft keys. It fills the list or strip from
 * the shared catalog, or first asks the worker for it. The selected record is kept as a copied
 * CatalogRecord plus its index, and the cover, title, price and size texts are rebuilt from that
 * copy. Tree actions post worker requests, run a busy animation that hides the clock, or switch to
 * a customisation board and hand routed messages back to the owner. Make builds boards through a
 * file-scope maker.
 */
#include "NewMagBoard.h"

#include "Amount.h"
#include "AppController.h"
#include "BottomTimer.h"
#include "CustomizePerSon.h"
#include "AccountStatus.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVFile.h"
#include "KVImage.h"
#include "KVPath.h"
#include "IdFilePath.h"
#include "LoadListRecord.h"
#include "MagBoardCommon.h"
#include "MagFileSummary.h"
#include "MainWindow.h"
#include "ServiceHooks.h"
#include "StringHelpers.h"
#include "TreeNode.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIList.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "UIStatus.h"
#include "UITree.h"
#include "WorkerRequests.h"
#include "platform/PlatformClock.h"

using namespace magboard;

namespace {

// Picture ids passed to Skin() as they stand: the soft-key pictures and mask, the no-cover picture
// the strip shows, and the arrow pictures with their focused forms.
constexpr uint32_t kSoftImage = 242;
constexpr uint32_t kNoCoverImage = 165;
constexpr uint32_t kSoftFocusImage = 243;
constexpr uint32_t kSoftMask = 244;
constexpr uint32_t kUpImage = 158;
constexpr uint32_t kUpFocusImage = 159;
constexpr uint32_t kDownImage = 160;
constexpr uint32_t kDownFocusImage = 161;

// Frame interval handed to the busy UIFlash. kUiNothingListed is the UiText index the cover
// placeholder shows when the class lists nothing.
constexpr uint32_t kBusyInterval = 500;
constexpr int kUiNothingListed = 121;

// Tip texts of the board.
enum Tip {
    kTipListing = 3,
    kTipReading = 23,
    kTipCoverRequested = 27,
    kTipNoCover = 26,
    kTipPreviewing = 33,
    kTipNetworkError = 42,
    kTipFlagFailed = 48,
    kTipCurrency = 56,
    kTipAskingPrice = 78,
    kTipConfirm = 100,
    kTipShortOf = 101,
    kTipTopUp = 102,
};

// Default maker: the public constructor uses kPocketPc and runs Start itself, so the returned
// board is already built.
NewMagBoard* MakePocketPcBoard(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                               int listKind, const NewMagBoard::HandOver& handOver)
{
    return new NewMagBoard(id, width, height, colour, owner, listKind, handOver);
}

// One maker for all boards. Make always calls it, so whatever InstallMaker set last decides the
// class of every later board.
NewMagBoard::Maker g_maker = &MakePocketPcBoard;

}  // namespace

// Pocket PC geometry. stripCells equals kStripCells, so StripCells() yields 4. listArrows is set,
// so list mode gets page arrows once more than ten records are listed. arrowsFixedAtBuild is off,
// so the strip's arrows follow the window's position.
const NewMagBoard::Geometry NewMagBoard::kPocketPc{
    .width = 240,
    .height = 320,
    .clock = {5, 299},
    .clockText = {100, 302},
    .busy = {64, 298},
    .softLeftX = 4,
    .softRightX = 200,
    .softY = 299,
    .softW = 36,
    .softH = 21,
    .softLabelY = 302,
    .listW = 74,
    .listH = 250,
    .listIconW = 15,
    .listRowH = 25,
    .listAt = {7, 20},
    .listArrows = true,
    // Strip pictures stand inside the 39 x 48 frames drawn at a 62-pixel pitch; the focus
    // outline goes round the frame.
    .stripCells = 4,
    .stripPitch = 62,
    .stripPictureW = 30,
    .stripPictureH = 42,
    .stripAt = {20, 25},
    .stripMarginX = 3,
    .stripMarginY = 3,
    .upW = 74,
    .upAt = {8, 6},
    .downW = 79,
    .downAt = {6, 289},
    .arrowsFixedAtBuild = false,
    .treeW = 120,
    .treeH = 94,
    .treeNodes = 3,
    .treeRowH = 12,
    .treeGap = 5,
    .treeAt = {98, 204},
    .cover = {105, 14, 110, 147},
    .placeholder = {105, 14, 110, 146},
    .textArea = {98, 173, 142, 60},
    // Below the action tree: the title and the price line above stay readable while a
    // message is up.
    .messageArea = {86, 266, 146, 25},
    .messageText = {88, 271, 142, 14},
    .title = {98, 173, 135, 20},
    .boxTop = 190,
    .coverWaitsUnlessRefused = false,
};

// A null maker puts the default back, so g_maker is never null and Make can call it unchecked.
void NewMagBoard::InstallMaker(Maker maker)
{
    g_maker = maker ? maker : &MakePocketPcBoard;
}

NewMagBoard* NewMagBoard::Make(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                               int listKind, const HandOver& handOver)
{
    return g_maker(id, width, height, colour, owner, listKind, handOver);
}

// Start runs only after the delegated constructor has finished. The protected constructor leaves
// Start to the derived class, whose constructor runs it once the derived part exists, so the
// virtual UpdatePriceText and DoTreeAction reached from the build dispatch to the overrides.
NewMagBoard::NewMagBoard(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                         int listKind, const HandOver& handOver)
    : NewMagBoard(id, width, height, colour, owner, listKind, handOver, kPocketPc)
{
    Start();
}

// The hand-over's selected row id becomes the class whose issues are listed (reinterpreted as
// unsigned). Its list value is the catalog index to preselect, and -1 or any negative value means
// none.
NewMagBoard::NewMagBoard(uint32_t id, uint16_t width, uint16_t height, uint32_t colour, SysMSGInterface* owner,
                         int listKind, const HandOver& handOver, const Geometry& geometry)
    : UIBoard(id, width, height, colour, 0), m_geometry(geometry), m_listKind(listKind), m_owner(owner),
      m_pictureList(handOver.pictureList), m_classId(uint32_t(handOver.selectedRowId)),
      m_chosenIndex(handOver.listValue)
{
}

void NewMagBoard::Start()
{
    const Geometry& g = m_geometry;
    // Registered first so that notifications caused by the requests below reach this board. The
    // image cells are allocated before any build, because FillStripCells and LoadCoverPicture
    // write through them.
    EventRouter::Instance().SetHandler(this);
    SetListener(this);
    SetSize(uint16_t(g.width), uint16_t(g.height));
    m_coverCell = new ImageCell;
    for (int i = 0; i < kStripCells; ++i)
        m_thumbCells[i] = new ImageCell;
    CreateBackground();
    // The clock of the bottom bar; it never takes the focus.
    m_timer = new BottomTimer();
    m_timer->SetEnabled(0);
    m_timer->SetClockPlace(g.clockText.x, g.clockText.y);
    AddChild(g.clock.x, g.clock.y, m_timer, 0, 0);

    // Only a choice made in the picture list preselects a row: the chosen record's title id is
    // remembered for BuildListView to match. A negative index or a vanished record leaves
    // m_chosenId 0.
    if (m_pictureList) {
        CatalogRecord chosen;
        if (m_chosenIndex >= 0 && CopyCatalogRecord(uint32_t(m_chosenIndex), &chosen))
            m_chosenId = chosen.titleId;
    }
    // List kind 2 shows the strip. A strip chosen from the picture list is built at once from the
    // catalog as it stands. Every other case asks the worker for the class's list, with variant 3
    // for a strip, otherwise listKind + 1 (kind 0 asks variant 1). An answer of 1 means the
    // request was taken, so the board shows the busy caption and waits; any other answer builds
    // from the catalog already held.
    m_stripMode = m_listKind == 2 ? 1 : 0;
    if (m_stripMode && m_pictureList) {
        BuildThumbnailStrip();
    } else {
        const uint32_t variant = m_stripMode ? 3 : uint32_t(m_listKind + 1);
        if (ServiceHooks::Worker().PostRequest(request::kListById, m_classId, variant, 2) == 1)
            StartBusyAnimation(TipText(kTipListing));
        else
            RebuildFromCatalog();
    }
    CreateSoftKeyBar();
    EventRouter::Instance().SetHandler(this);
    // The account request goes out last; its answer comes back as a notification to the handler
    // registered just above.
    ServiceHooks::Worker().PostRequest(request::kAccountData, 0, 0, 2);
}

NewMagBoard::~NewMagBoard()
{
    // The routing entry is cleared before anything is freed, so no routed event reaches a
    // half-destroyed board. Children are detached before the members that own them are deleted;
    // members never created are null, and deleting them does nothing.
    EventRouter::Instance().ClearHandler(this);
    ReleaseCustomizeBoard();
    ClearChildren();
    delete m_background;
    delete m_flash;
    delete m_tree;
    delete m_coverCell;
    delete m_list;
    delete m_strip;
    for (ImageCell* cell : m_thumbCells)
        delete cell;
    delete m_leftSoft;
    delete m_rightSoft;
    delete m_leftLabel;
    delete m_rightLabel;
    delete m_upArrow;
    delete m_downArrow;
    delete m_timer;
}

void NewMagBoard::CreateBackground()
{
    // Covers the whole board and is added first, at the origin.
    m_background = new UIStatic(this, kBackgroundId, uint16_t(m_geometry.width), uint16_t(m_geometry.height));
    AddChild(0, 0, m_background, 0, 0);
}

// Builds the two soft keys from index-paired arrays: index 0 is the left key with UiText 43, index
// 1 the right key with UiText 10. Each label is disabled so it never takes focus, and stands 6
// pixels right of its button. On the Pocket PC that puts the labels at x 10 and 206, at y 302.
void NewMagBoard::CreateSoftKeyBar()
{
    const TextStyle caption = home::SoftKeyLabelStyle();
    UIButton** buttons[2] = {&m_leftSoft, &m_rightSoft};
    UIStatus** labels[2] = {&m_leftLabel, &m_rightLabel};
    const uint32_t ids[2] = {kLeftSoftId, kRightSoftId};
    const Geometry& g = m_geometry;
    const int32_t xs[2] = {g.softLeftX, g.softRightX};
    const int texts[2] = {43, 10};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UIButton(ids[i], uint16_t(g.softW), uint16_t(g.softH), 1, Skin(kSoftImage),
                                    Skin(kSoftFocusImage));
        button->SetStateMasks(Skin(kSoftMask), nullptr, nullptr, nullptr);
        AddChild(xs[i], g.softY, button, 0, 0);
        *buttons[i] = button;
        auto* label = new UIStatus(uint16_t(g.softW), 18);
        label->SetEnabled(0);
        label->SetLabelStyle(&caption);
        label->SetValueStyle(&caption);
        label->AddItem(UiText(texts[i]), nullptr);
        AddChild(xs[i] + 6, g.softLabelY, label, 0, 0);
        *labels[i] = label;
    }
}

void NewMagBoard::CreateArrowButtons()
{
    // Both arrows are always made together, so testing one is enough to keep this idempotent.
    if (m_upArrow)
        return;
    const Geometry& g = m_geometry;
    m_upArrow = new UIButton(kUpArrowId, uint16_t(g.upW), 9, 1, Skin(kUpImage), Skin(kUpFocusImage));
    m_downArrow = new UIButton(kDownArrowId, uint16_t(g.downW), 9, 1, Skin(kDownImage), Skin(kDownFocusImage));
    for (UIButton* arrow : {m_upArrow, m_downArrow}) {
        // Arrows start hidden and disabled; SetArrows alone shows them, once a list or strip needs
        // them.
        arrow->SetVisible(0, 0);
        arrow->SetEnabled(0);
    }
    AddChild(g.upAt.x, g.upAt.y, m_upArrow, 0, 0);
    AddChild(g.downAt.x, g.downAt.y, m_downArrow, 0, 0);
}

void NewMagBoard::SetArrows(int up, int down)
{
    // Before the arrows exist this does nothing. Each flag both enables and shows its arrow, so an
    // arrow that cannot be used is also hidden.
    if (!m_upArrow)
        return;
    m_upArrow->SetEnabled(up);
    m_upArrow->SetVisible(up, 1);
    m_downArrow->SetEnabled(down);
    m_downArrow->SetVisible(down, 1);
}

void NewMagBoard::CreateCatalogTree()
{
    // The tree is made once and shared by the list and strip builds.
    if (m_tree)
        return;
    const Geometry& g = m_geometry;
    m_tree = new UITree(kTreeId, uint16_t(g.treeW), uint16_t(g.treeH), 1);
    m_tree->SetColours(Rgb(67, 82, 125), Rgb(165, 205, 217), Rgb(67, 82, 125), Rgb(132, 188, 255), 0, 10);
    // The left key moves focus back out of the tree.
    m_tree->SetPrevFocusKey(int16_t(kKeyLeft));
    // Node ids and texts run in parallel: node i gets UiText(39 + i). A tree of three nodes has
    // preview, read and download; the choice node appears only when the geometry asks for four,
    // and the count is capped at 4.
    const uint32_t nodes[4] = {kPreviewNode, kReadNode, kDownloadNode, kChoiceNode};
    for (int i = 0; i < g.treeNodes && i < 4; ++i)
        m_tree->GetRootNode()->AddChild(new TreeNode(nodes[i], UiText(39 + i), 0, 0));
    m_tree->SetRowMetrics(int16_t(g.treeRowH), int16_t(g.treeGap));
    AddChild(g.treeAt.x, g.treeAt.y, m_tree, 0, 0);
}

void NewMagBoard::ClearList()
{
    // Clears whichever control the mode uses, removing items from the end. It then resets page,
    // first visible row and selection to 0. Nothing happens before that control exists.
    UIList* list = m_stripMode ? m_strip : m_list;
    while (list && list->GetItemCount() > 0)
        list->RemoveItem(list->GetItemCount() - 1);
    if (list) {
        list->SetPage(0);
        list->SetFirstVisible(0, 0);
        list->SetSelection(0, 0);
    }
}

int NewMagBoard::TakeRecord(int index)
{
    // The record is copied, never kept by pointer into the shared catalog. On failure only
    // m_hasRecord drops: m_record and m_index keep the previous selection's values, and every
    // reader checks m_hasRecord first.
    CatalogRecord record;
    if (index < 0 || !CopyCatalogRecord(uint32_t(index), &record)) {
        m_hasRecord = 0;
        return 0;
    }
    m_record = record;
    m_index = index;
    m_hasRecord = 1;
    return 1;
}

void NewMagBoard::ShowRecord(int index)
{
    // Shows only what is already on the device; no cover request is posted from here.
    TakeRecord(index);
    LoadCoverOrPlaceholder();
    UpdatePriceText();
}

void NewMagBoard::RebuildFromCatalog()
{
    // Rebuilds in the current mode, keeping existing controls and reusing them.
    if (m_stripMode)
        BuildThumbnailStrip();
    else
        BuildListView();
}

void NewMagBoard::BuildListView()
{
    // The list control is created once; later builds keep it and only replace its rows.
    m_count = CatalogCount();
    if (m_count == 0) {
        ShowNothingListed();
        return;
    }
    const Geometry& g = m_geometry;
    if (!m_list) {
        m_list = new UIList(kListId, uint16_t(g.listW), uint16_t(g.listH), uint16_t(g.listIconW), 16,
                            UIList::kIconLeft);
        m_list->SetHighlightColours(Rgb(132, 188, 255), Rgb(204, 204, 204));
        const TextStyle style = Style(12, 65, 80, 123);
        // The item height is set after the text style, because the style derives a row height of
        // its own that would otherwise win.
        m_list->SetTextStyle(&style);
        // After the style, which derives a row height of its own.
        m_list->SetItemHeight(int16_t(g.listRowH));
        m_list->SetNextFocusKey(int16_t(kKeyRight));
        // The rows are cut at the list's own width, clear of the cover column beside it.
        uint32_t textWidth = uint32_t(g.listW - g.listIconW);
        // Pocket PC: 74 - 15 = 59 pixels for the row text.
        m_list->ExchangeCellSize(&textWidth, nullptr);
        AddChild(g.listAt.x, g.listAt.y, m_list, 0, 0);
        CreateCatalogTree();
    }
    ClearList();
    m_page = 0;
    // Pages are zero-based. For example, 23 records give (23 + 9) / 10 - 1 = 2, so pages 0 to 2;
    // exactly 10 records give page 0 only.
    m_lastPage = (m_count + kRowsPerPage - 1) / kRowsPerPage - 1;
    // A list without arrows scrolls by its own keys.
    if (m_count > kRowsPerPage && g.listArrows)
        CreateArrowButtons();
    // Before any row is selected only the down arrow can be on, and only when a second page
    // exists.
    SetArrows(0, m_count > kRowsPerPage);

    int selected = 0;
    CatalogRecord record;
    for (int i = 0; i < m_count; ++i) {
        // Zero-filled, so a record that cannot be copied leaves an empty row, which becomes a
        // single space below. Every catalog index therefore gets exactly one row, and row index
        // equals catalog index.
        char16_t row[CatalogRecord::kSecondUnits + 8] = {};
        if (CopyCatalogRecord(uint32_t(i), &record)) {
            const char16_t* issue = record.second;
            if (m_listKind == 0) {
                // Year and month of the issue, then its name: the field read as every board reads it.
                home::AppendIssueRow(row, std::size(row), issue, CatalogRecord::kSecondUnits);
            } else {
                Append(row, std::size(row), issue);
            }
            // Each later match overwrites the earlier one, so the last row with the chosen title
            // id is selected; with no match, row 0 is.
            if (m_pictureList && m_chosenId && record.titleId == m_chosenId)
                selected = i;
        }
        m_list->AddItem(row[0] ? row : u" ", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // Selection, record copy and texts are set before the cover request, because the request is
    // for the edition GetShownMagazineId derives from that copy. Focus then goes to the tree.
    SelectInList(selected);
    TakeRecord(selected);
    UpdatePriceText();
    EventRouter::Instance().SetHandler(this);
    RequestCover();
    m_tree->SetCurrentIndex(1);
    SetFocusedChild(m_tree, 1);
}

// The class lists nothing: the cover area says so instead of standing blank.
void NewMagBoard::ShowNothingListed()
{
    // The whole board is invalidated because the list, the arrows, the cover and the texts all
    // change at once.
    m_hasRecord = 0;
    ClearList();
    SetArrows(0, 0);
    m_cover.reset();
    *m_coverCell = ImageCell{};
    m_coverSource = kCoverNone;
    ShowCoverPlaceholder(UiText(kUiNothingListed));
    UpdatePriceText();
    InvalidateRect(0, 0, m_geometry.width, m_geometry.height);
}

// Pages are of ten rows: row i is on page i / 10, which is never past the last page.
void NewMagBoard::SelectInList(int index)
{
    // A missing list or an out-of-range index is ignored. For example, index 23 sets page 2, with
    // row 20 first visible and row 23 selected.
    if (!m_list || index < 0 || index >= m_list->GetItemCount())
        return;
    m_page = index / kRowsPerPage;
    m_list->SetPage(int16_t(m_page));
    m_list->SetFirstVisible(m_page * kRowsPerPage, 0);
    m_list->SetSelection(index, 0);
    SetListArrows();
    m_list->Invalidate();
}

void NewMagBoard::SetListArrows()
{
    // Arrows are left alone when everything fits on one page or no arrows exist. Otherwise, for
    // example on page 0 of pages 0 to 2, up is off and down is on.
    if (m_count <= kRowsPerPage || !m_upArrow)
        return;
    SetArrows(m_page > 0, m_page < m_lastPage);
}

void NewMagBoard::BuildThumbnailStrip()
{
    // Like the list, the strip is created once and reused by later builds.
    m_count = CatalogCount();
    if (m_count == 0) {
        ShowNothingListed();
        return;
    }
    const Geometry& g = m_geometry;
    const int cells = StripCells();
    if (!m_strip) {
        // One picture wide and as long as the shown cells: 30 by 248 pixels for the Pocket PC's
        // four cells at a 62-pixel pitch.
        m_strip = new UIList(kStripId, uint16_t(g.stripPictureW), uint16_t(g.stripPitch * cells),
                             uint16_t(g.stripPictureW), uint16_t(g.stripPictureH), UIList::kIconAbove);
        m_strip->SetItemHeight(int16_t(g.stripPitch));
        m_strip->SetHighlightFrameMode(0);
        m_strip->SetHighlightMargins(uint32_t(g.stripMarginX), uint32_t(g.stripMarginY));
        m_strip->SetNextFocusKey(int16_t(kKeyRight));
        AddChild(g.stripAt.x, g.stripAt.y, m_strip, 0, 0);
        CreateCatalogTree();
    }
    ClearList();
    // An out-of-range hand-over index starts at record 0. When all records fit, the window starts
    // at 0 and the selected cell is the start itself.
    int start = m_chosenIndex >= 0 && m_chosenIndex < m_count ? m_chosenIndex : 0;
    int cell = start;
    m_firstIndex = 0;
    if (m_count > cells) {
        CreateArrowButtons();
        // The window of cells ends at the last record when the start is near it.
        const int d = m_count - start;
        const int back = d > cells - 1 ? 0 : cells - d;
        m_firstIndex = start - back;
        cell = back;
        if (g.arrowsFixedAtBuild)
            SetArrows(0, 1);
        else
            SetArrows(m_firstIndex > 0, m_firstIndex + cells < m_count);
    }
    // Cells are filled before the selection is set, because filling removes every item.
    FillStripCells();
    m_strip->SetSelection(cell, 0);
    TakeRecord(m_firstIndex + cell);
    EventRouter::Instance().SetHandler(this);
    RequestCover();
    UpdatePriceText();
    m_tree->SetCurrentIndex(1);
    SetFocusedChild(m_tree, 1);
}

void NewMagBoard::FillStripCells()
{
    // Every call rebuilds all items for the current window. Reassigning a cell's KVImage frees the
    // picture that cell showed before.
    while (m_strip->GetItemCount() > 0)
        m_strip->RemoveItem(m_strip->GetItemCount() - 1);
    CatalogRecord record;
    for (int i = 0; i < StripCells() && m_firstIndex + i < m_count; ++i) {
        // The cell is reset before loading, so a failed load leaves its image null and the strip
        // falls back to the no-cover skin. Near the end of the catalog, fewer items than cells are
        // added.
        m_thumbs[i] = std::make_unique<KVImage>();
        *m_thumbCells[i] = ImageCell{};
        char16_t path[kMaxPath] = {};
        if (CopyCatalogRecord(uint32_t(m_firstIndex + i), &record) && CoverPath(record.titleId, path) &&
            m_thumbs[i]->LoadFile(path))
            m_thumbCells[i]->image = m_thumbs[i].get();
        // A magazine without a picture shows the placeholder the lists show, not an empty cell.
        const ImageCell* picture = m_thumbCells[i]->image ? m_thumbCells[i] : Skin(kNoCoverImage);
        m_strip->AddItem(nullptr, picture, nullptr, u" ", nullptr, nullptr);
    }
    m_strip->Invalidate();
}

// Moves the window one record on, selects the last cell and shows the record now there. When the
// window reaches the end, the down arrow is hidden and disabled and focus is moved to the strip.
void NewMagBoard::ScrollStripForward()
{
    const int cells = StripCells();
    if (!m_strip || m_firstIndex + cells >= m_count)
        return;
    ++m_firstIndex;
    FillStripCells();
    m_strip->SetSelection(cells - 1, 1);
    ShowRecord(m_firstIndex + cells - 1);
    if (m_firstIndex + cells >= m_count) {
        SetArrows(1, 0);
        SetFocusedChild(m_strip, 1);
    } else {
        SetArrows(1, 1);
    }
}

void NewMagBoard::ScrollStripBack()
{
    // Mirror of the forward scroll: the window moves back one record and selects the first cell.
    // At the start, the up arrow goes and focus moves to the strip.
    if (!m_strip || m_firstIndex <= 0)
        return;
    --m_firstIndex;
    FillStripCells();
    m_strip->SetSelection(0, 1);
    ShowRecord(m_firstIndex);
    if (m_firstIndex == 0) {
        SetArrows(0, 1);
        SetFocusedChild(m_strip, 1);
    } else {
        SetArrows(1, 1);
    }
}

uint32_t NewMagBoard::GetShownMagazineId(uint32_t* recordId) const
{
    // The record id is written even without a record, as 0.
    if (recordId)
        *recordId = m_hasRecord ? m_record.titleId : 0;
    if (!m_hasRecord)
        return 0;
    const uint8_t screenClass = AppController::Instance().GetSettings().screenClass;
    // Only the kept editions are searched, and the first one whose screen class matches the
    // device's settings is taken.
    const uint32_t editions = m_record.issueCount < CatalogRecord::kKeptIssues ? m_record.issueCount
                                                                               : CatalogRecord::kKeptIssues;
    int mine = -1;
    for (uint32_t e = 0; e < editions; ++e)
        if (m_record.issues[e].screenClass == screenClass) {
            mine = int(e);
            break;
        }
    // With no matching edition the first one is shown, or 0 when the record has none.
    if (mine < 0)
        return editions ? m_record.issues[0].magazineId : 0;
    // With two editions, 1 - mine picks the other one. Example: editions A (class 1) and B (class
    // 2) on a class-2 device give mine = 1 and id = B. If B's flag is set, A is shown instead. A
    // zero id for the other edition keeps B.
    const uint32_t id = m_record.issues[mine].magazineId;
    const uint32_t other = editions > 1 ? m_record.issues[1 - mine].magazineId : 0;
    if (other && AppController::Instance().LoadMagFlag(id))
        return other;
    return id;
}

void NewMagBoard::UpdatePriceText()
{
    // All three texts are cleared first, so a board without a record paints them empty. The text
    // area is invalidated in every case.
    m_title[0] = m_priceText[0] = m_sizeText[0] = 0;
    if (m_hasRecord) {
        Append(m_title, std::size(m_title), m_record.title);
        // No price is shown before the magazine's price record has come.
        if (home::AppendKnownPrice(m_priceText, std::size(m_priceText), m_record.titleId, &PriceRecord::value8))
            Append(m_priceText, std::size(m_priceText), TipText(kTipCurrency));
        // The size is that of the edition shown. When no kept edition has that id, or its value is
        // 0, the larger of the first two issue values is used.
        const uint32_t shown = GetShownMagazineId();
        uint32_t size = 0;
        for (uint32_t e = 0; e < CatalogRecord::kKeptIssues && e < m_record.issueCount; ++e)
            if (m_record.issues[e].magazineId == shown)
                size = m_record.issues[e].value;
        if (size == 0)
            size = std::max(m_record.issues[0].value, m_record.issues[1].value);
        FormatSize(m_sizeText, std::size(m_sizeText), size);
    }
    const Rect& area = m_geometry.textArea;
    InvalidateRect(area.x, area.y, area.w, area.h);
}

int NewMagBoard::CoverPath(uint32_t magazineId, char16_t* out) const
{
    // Succeeds only when the path was built and is not empty.
    return BuildPicturePath(magazineId, out) && out[0];
}

int NewMagBoard::FetchedCoverPath(char16_t* out) const
{
    const uint32_t shown = GetShownMagazineId();
    // No shown edition, 0 as the id, means no path at all.
    return shown && BuildIdFilePath(KVPath::kBaseProgram, DataFolders::kKindCover, shown, u".jpg", out) && out[0];
}

// Whether the shown edition's cover has been fetched: the list picture does not count, or
// the cover would never be asked for.
int NewMagBoard::FindCoverPicture() const
{
    char16_t path[kMaxPath] = {};
    if (!m_hasRecord || !FetchedCoverPath(path))
        return 0;
    // Existence is tested by opening the file for reading; the result is whether the open
    // succeeded.
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

int NewMagBoard::HasCover() const
{
    // A loaded but undecoded image counts as no cover.
    return m_cover && m_cover->GetDecoded() ? 1 : 0;
}

// The cover the worker fetched for the shown edition; until it has come, the title's list
// picture stands in for it.
void NewMagBoard::LoadCoverPicture()
{
    char16_t path[kMaxPath] = {};
    auto cover = std::make_unique<KVImage>();
    m_coverSource = kCoverNone;
    // The fetched cover of the edition is tried first, then the title's list picture.
    if (m_hasRecord && FetchedCoverPath(path) && cover->LoadFile(path) && cover->GetDecoded()) {
        m_coverSource = kCoverFetched;
    } else {
        // A fresh image for the second try, so nothing left over from a failed load carries into
        // it.
        cover = std::make_unique<KVImage>();
        if (m_hasRecord && CoverPath(m_record.titleId, path) && cover->LoadFile(path) && cover->GetDecoded())
            m_coverSource = kCoverListPicture;
    }
    // m_cover is always replaced, possibly by an empty image, with the source then kCoverNone. The
    // placeholder flags are cleared here; LoadCoverOr sets them again when nothing decoded.
    m_cover = std::move(cover);
    *m_coverCell = ImageCell{m_cover.get(), 0, 0, 0, 0};
    m_placeholder = 0;
    m_placeholderPending = 0;
    const Rect& area = m_geometry.cover;
    InvalidateRect(area.x, area.y, area.w, area.h);
}

void NewMagBoard::LoadCoverOrPlaceholder()
{
    LoadCoverOr(TipText(kTipNoCover));
}

void NewMagBoard::LoadCoverOr(const char16_t* placeholderText)
{
    LoadCoverPicture();
    if (!HasCover()) {
        // The empty image is dropped and the cell cleared, so the cover cell points at nothing
        // while the placeholder shows.
        m_cover.reset();
        *m_coverCell = ImageCell{};
        ShowCoverPlaceholder(placeholderText);
    }
}

void NewMagBoard::ShowCoverPlaceholder(const char16_t* text)
{
    m_placeholder = 1;
    m_placeholderPending = 1;
    // Only the pointer is stored, not a copy of the text.
    m_placeholderText = text;
    const Rect& holder = m_geometry.placeholder;
    InvalidateRect(holder.x, holder.y, holder.w, holder.h);
}

void NewMagBoard::RequestCover()
{
    if (!m_hasRecord)
        return;
    // For the Pocket PC only an answer of 1 waits, with the "cover requested" text as placeholder;
    // any other answer uses the no-cover text. A geometry with coverWaitsUnlessRefused set waits
    // on any nonzero answer. In both branches a cover already on the device shows at once.
    const int answer = ServiceHooks::Worker().PostRequest(request::kCover, GetShownMagazineId(), 0, 2);
    // While the cover is fetched the list picture shows, or the placeholder says it comes.
    if (m_geometry.coverWaitsUnlessRefused ? answer != 0 : answer == 1)
        LoadCoverOr(TipText(kTipCoverRequested));
    else
        LoadCoverOrPlaceholder();
}

void NewMagBoard::OnClockTick(uint32_t hour, uint32_t minute)
{
    // The customisation board gets the time whenever one exists. The bottom clock gets it only
    // while the board is not busy, since the busy animation hides that clock.
    if (m_customize)
        m_customize->SetTime(hour, minute);
    if (m_timer && !m_busy)
        m_timer->SetTime(hour, minute);
}

void NewMagBoard::StartBusyAnimation(const char16_t* text)
{
    // The flash is made once. On a restart it is stopped and taken off the board before being
    // added again, so it is never a child twice.
    if (!m_flash) {
        m_flash = new UIFlash(UIFlash::kFramesWithCaption, kBusyInterval);
    } else {
        m_flash->Stop();
        RemoveChild(m_flash, 0, 1);
    }
    // The caption ends before the right soft key, however long the text.
    m_flash->SetMaxWidth(m_geometry.softRightX - 2 - m_geometry.busy.x);
    // A null text falls back to the flash's own caption text.
    m_flash->SetText(text ? text : UiText(int(UIFlash::kCaptionText)));
    AddChild(m_geometry.busy.x, m_geometry.busy.y, m_flash, 1, 0);
    m_flash->Start();
    m_busy = 1;
    if (m_timer)
        m_timer->HideClock();
}

void NewMagBoard::StopBusyAnimation()
{
    // A charge the service is making holds the board busy until its own answer has been acted
    // on; what else arrives meanwhile (a cover, a price) does not end that.
    if (m_chargeId)
        return;
    // The flash is removed only while busy, because only then is it a child of the board.
    if (m_flash && m_busy) {
        m_flash->Stop();
        RemoveChild(m_flash, 0, 1);
    }
    m_busy = 0;
    // A tick puts the clock's time back where the busy caption stood.
    if (m_timer)
        m_timer->OnClockTick();
}

void NewMagBoard::ShowMessage(const char16_t* text)
{
    // The pointer is kept, not a copy. The message area is invalidated so the next paint draws the
    // message.
    m_message = text;
    m_messageShown = 1;
    const Rect& box = m_geometry.messageArea;
    InvalidateRect(box.x, box.y, box.w, box.h);
}

void NewMagBoard::HideMessage()
{
    // A hidden message needs no repaint.
    if (!m_messageShown)
        return;
    m_messageShown = 0;
    const Rect& box = m_geometry.messageArea;
    InvalidateRect(box.x, box.y, box.w, box.h);
}

void NewMagBoard::HandBack(uint32_t message, uint32_t wParam)
{
    // The owner takes the routed messages before the message is posted, so the message and what
    // follows reach the manager, not this board.
    EventRouter::Instance().SetHandler(m_owner);
    PostUiMessage(message, wParam, 0);
}

// ---- actions of the tree ----

void NewMagBoard::DoTreeAction()
{
    // Nothing happens without a tree or a selected record.
    if (!m_tree || !m_hasRecord)
        return;
    const TreeNode* node = m_tree->GetCurrentNode();
    const uint32_t action = node ? node->GetId() : 0;
    if (action == kPreviewNode) {
        StartPreview(TipText(kTipPreviewing));
    } else if (action == kReadNode) {
        uint32_t recordId = 0;
        // Read now remembers the edition it opens. An accepted reading download keeps the busy
        // caption and waits; otherwise the caption is stopped and the copy on the device is
        // opened.
        m_readNowId = GetShownMagazineId(&recordId);
        StartBusyAnimation(TipText(kTipReading));
        if (ServiceHooks::Worker().PostRequest(request::kReadingDownload, m_readNowId, recordId, 2) == 1) {
            m_readNowFlag = 1;
            StartBusyAnimation(TipText(kTipReading));
        } else {
            StopBusyAnimation();
            OpenLocalMagazine(m_readNowId);
        }
    } else if (action == kDownloadNode) {
        PriceRecord price;
        // Without a price record the price is asked for first.
        if (!CopyPriceRecord(m_record.titleId, &price)) {
            AskPrice();
            return;
        }
        const uint32_t word = PriceWord(price);
        // A zero price word, or a title the worker already lists, goes straight to the downloads.
        // Any other price is confirmed by the manager, which gets the confirmation text through
        // GetPriceConfirmText.
        if (word == 0 || ServiceHooks::Worker().HasListedId(m_record.titleId)) {
            AddToDownloads();
            return;
        }
        BuildConfirmText(word);
        HandBack(screenmsg::kPriceAsked, 0);
    }
}

// The price of the shown record is asked for with nothing shown; its arrival runs the
// chosen action again. A posting that is refused says so, as nothing will arrive.
void NewMagBoard::AskPriceQuietly()
{
    // Only an answer of 0 counts as refused here, while AskPrice treats every answer other than 1
    // that way.
    if (ServiceHooks::Worker().PostRequest(request::kPrice, m_record.titleId, 0, 2) == 0)
        ShowMessage(TipText(kTipNetworkError));
}

void NewMagBoard::AskPrice()
{
    // The busy caption is shown before the request, so it is already up when the request is taken.
    StartBusyAnimation(TipText(kTipAskingPrice));
    if (ServiceHooks::Worker().PostRequest(request::kPrice, m_record.titleId, 0, 2) != 1) {
        // Nothing will arrive: the price stays unknown and the board usable.
        StopBusyAnimation();
        ShowMessage(TipText(kTipNetworkError));
    }
}

void NewMagBoard::BuildConfirmText(uint32_t priceWord)
{
    // Text order: the confirm tip, the price, the currency. The shortfall texts are added only
    // when the two account amounts together are below the price.
    m_confirmText[0] = 0;
    const size_t cap = std::size(m_confirmText);
    Append(m_confirmText, cap, TipText(kTipConfirm));
    AppendPrice(m_confirmText, cap, priceWord);
    Append(m_confirmText, cap, TipText(kTipCurrency));
    AccountStatus account;
    DataFolders::Instance().GetAccountStatus(&account);
    if (Amount::FromWord(account.first) + Amount::FromWord(account.second) < Amount::FromWord(priceWord)) {
        Append(m_confirmText, cap, u",");
        Append(m_confirmText, cap, TipText(kTipShortOf));
        Append(m_confirmText, cap, TipText(kTipTopUp));
    }
}

void NewMagBoard::AddToDownloads()
{
    // The shown edition is what gets queued, not the title's id.
    ServiceHooks::Worker().AddToDownloadList(GetShownMagazineId(), 2);
}

int NewMagBoard::RequestMagazineFlag()
{
    if (!m_hasRecord)
        return 0;
    StartBusyAnimation(nullptr);
    // Any nonzero answer counts as sent, and the charge is then recorded as pending.
    const int answer = ServiceHooks::Worker().PostRequest(request::kMagazineFlag, m_record.titleId, 0, 2);
    if (answer == 0) {
        // Not sent, so nothing is charged; the user hears that it did not go through.
        StopBusyAnimation();
        ShowMessage(TipText(kTipFlagFailed));
        return answer;
    }
    // The service has been asked to charge: the board waits for its answer, which only
    // this board acts on, before it can be left.
    m_chargeId = m_record.titleId;
    return answer;
}

void NewMagBoard::ContinueTreeAction()
{
    // Runs the current node's action again once what it waited for has arrived. Preview, the
    // choice node and a missing tree do nothing.
    const TreeNode* node = m_tree ? m_tree->GetCurrentNode() : nullptr;
    const uint32_t action = node ? node->GetId() : 0;
    if (action == kReadNode && m_mayOpen) {
        // Cleared before posting, so read now opens the magazine at most once even if another
        // arrival runs this again.
        m_mayOpen = 0;
        uint32_t recordId = 0;
        m_readNowId = GetShownMagazineId(&recordId);
        if (ServiceHooks::Worker().PostRequest(request::kReadingDownload, m_readNowId, recordId, 2) == 1) {
            m_readNowFlag = 1;
            StartBusyAnimation(TipText(kTipReading));
        } else {
            OpenLocalMagazine(m_readNowId);
        }
    } else if (action == kDownloadNode) {
        AddToDownloads();
    }
}

void NewMagBoard::StartPreview(const char16_t* busyCaption)
{
    // When the customisation board can be built from what is on the device, it is shown at once.
    // Otherwise the preview is remembered and the magazine is asked for online.
    const uint32_t shown = GetShownMagazineId();
    if (PrepareCustomizeBoard()) {
        SwitchToCustomizeBoard();
        return;
    }
    m_previewId = shown;
    m_previewFlag = 1;
    if (ServiceHooks::Worker().PostRequest(request::kOpenOnline, shown, 0, 2) == 1) {
        StartBusyAnimation(busyCaption);
        return;
    }
    // Nothing will arrive: what is on the device is all there is.
    FinishPreview();
}

void NewMagBoard::FinishPreview()
{
    m_previewFlag = 0;
    StopBusyAnimation();
    if (PrepareCustomizeBoard())
        SwitchToCustomizeBoard();
    else
        ShowMessage(TipText(kTipNetworkError));
}

int NewMagBoard::PrepareCustomizeBoard()
{
    // Any earlier board is released first, so at most one exists.
    ReleaseCustomizeBoard();
    const uint32_t shown = GetShownMagazineId();
    uint32_t other = 0;
    // The other edition is the last kept one whose id differs from the shown one, or 0 when there
    // is none.
    for (uint32_t e = 0; e < CatalogRecord::kKeptIssues && e < m_record.issueCount; ++e)
        if (m_record.issues[e].magazineId != shown)
            other = m_record.issues[e].magazineId;
    m_customize = new CustomizePerSon(m_owner, shown, other);
    // The customisation board clears the registration it took: the board takes it back so
    // that the header it may now ask for reaches it.
    EventRouter::Instance().SetHandler(this);
    // A board that failed to build is freed at once, and 0 reports the failure.
    if (m_customize->HasFailed()) {
        ReleaseCustomizeBoard();
        return 0;
    }
    return 1;
}

void NewMagBoard::SwitchToCustomizeBoard()
{
    // The board leaves the root without being deleted and keeps ownership of the customisation
    // board, which takes its place and the focus.
    UIBoard* root = UIBoard::GetRoot();
    root->RemoveChild(this, 0, 0);
    // The manager enters its customisation state on the message below.
    root->AddChild(0, 0, m_customize, 1, 0);
    root->SetFocusedChild(m_customize, 1);
    HandBack(screenmsg::kCustomizeShown, 0);
}

void NewMagBoard::ReleaseCustomizeBoard()
{
    // The customisation board is detached from its parent before it is deleted, so the parent
    // keeps no pointer to it.
    if (!m_customize)
        return;
    CloseCustomizeBoard();
    delete m_customize;
    m_customize = nullptr;
}

void NewMagBoard::CloseCustomizeBoard()
{
    // Only detaches; deletion is left to ReleaseCustomizeBoard. A board without a parent is left
    // alone.
    if (m_customize && m_customize->GetParent())
        m_customize->GetParent()->RemoveChild(m_customize, 0, 0);
}

void NewMagBoard::Resume()
{
    // The customisation board took itself off the screen when it left; it goes now, from
    // the manager's switch, never from inside its own handling.
    ReleaseCustomizeBoard();
    EventRouter::Instance().SetHandler(this);
    // The texts are rebuilt from the copied record, then the whole root is redrawn.
    UpdatePriceText();
    if (UIBoard* root = UIBoard::GetRoot())
        root->RedrawAll();
}

void NewMagBoard::OpenLocalMagazine(uint32_t magazineId)
{
    char16_t path[kMaxPath] = {};
    // Nothing opens when the worker finds no file for the magazine.
    if (!ServiceHooks::Worker().FindMagazineFile(magazineId, path))
        return;
    // Read now opens the issue while its reading download is still running: unless its
    // record says it is complete, the viewer must know pages may be missing, so that it
    // asks for them and takes them in as they arrive.
    LoadListRecord listed;
    // No download record counts as incomplete, so the viewer is then told pages may be missing.
    const int complete = ServiceHooks::Worker().CopyDownloadRecord(magazineId, &listed) && listed.complete;
    AppController::Instance().OpenMagazine(path, complete ? 0 : 1, 0, 0);
}
