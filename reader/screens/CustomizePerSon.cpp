/*
 * A full-screen board for choosing which catalog sections and items of a magazine are wanted, and
 * whether edition 1 or 2 is read. The constructor loads or creates the magazine's page-state
 * record, opens the magazine file, builds one Section of Items per catalog column, and checks each
 * item whose matching page entry is wanted. The board then switches between a section view and the
 * item view of one section. The left soft key raises a confirmation. Leaving with it still up
 * makes the destructor write the edition flag and the wanted flags. Every placement comes from the
 * BuildTable that Places returns.
 */
#include "CustomizePerSon.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "KVCatalogIndex.h"
#include "KVFile.h"
#include "KVMag.h"
#include "KVPath.h"
#include "DrawHelpers.h"
#include "KVScreenImage.h"
#include "MagBoardCommon.h"
#include "MainWindow.h"
#include "platform/PlatformClock.h"
#include "RectHelpers.h"
#include "ServiceHooks.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIList.h"
#include "UIMessage.h"
#include "UIScrollBar.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"
#include "WorkerRequests.h"

#include <algorithm>

using namespace magboard;

namespace {

constexpr uint32_t kSoftImage = 242;
constexpr uint32_t kSoftFocusImage = 243;
constexpr uint32_t kSoftMask = 244;
constexpr uint32_t kEditionSelected = 233;
constexpr uint32_t kEditionUnselected = 231;
constexpr uint32_t kEditionMask = 234;
constexpr uint32_t kSelectAllImage = 227;
constexpr uint32_t kClearAllImage = 229;
constexpr uint32_t kFrameImage = 217;
constexpr uint32_t kRowSprite = 264;
constexpr uint32_t kRowSpriteMask = 265;
constexpr uint32_t kTitleSprite = 266;
constexpr uint32_t kTitleSpriteMask = 267;
constexpr int kConfirmText = 107;
constexpr uint8_t kConfirmStyle = 3;

// Indexes into m_editionButtons. CreateControls gives slots 0 and 1 the selected skin and slots 2
// and 3 the unselected one, with ids alternating edition 1 and edition 2, so slot 3 is edition 2
// unselected.
enum EditionSlot { kLeftSelected = 0, kRightSelected = 1, kLeftUnselected = 2, kRightUnselected = 3 };

// All four lists share this text style and these highlight colours.
void StyleList(UIList* list)
{
    const TextStyle style = Style(12, 17, 17, 17);
    list->SetTextStyle(&style);
    list->SetHighlightColours(Rgb(132, 188, 255), Rgb(204, 204, 204));
}

// The bar's position counts pages from 1, because callers use SetRange(1, pages). The board is the
// target, and HandleUserMsg answers kNotifyScrollPosition with ShowListPage.
UIScrollBar* MakeScrollBar(UIBase* target, int32_t height)
{
    auto* bar = new UIScrollBar(CustomizePerSon::kScrollBarId, 1, 1);
    bar->SetTarget(target);
    bar->SetExtent(LayoutSize{12, height});
    bar->SetPageSize(1);
    bar->SetStep(1);
    return bar;
}

// Pages of a list of rows, at least one.
uint16_t Pages(int rows, int perPage)
{
    // For example, 23 rows at 10 per page gives (23 + 9) / 10 = 3 pages, and 0 rows still gives 1.
    return uint16_t(rows > 0 ? (rows + perPage - 1) / perPage : 1);
}

// Only a pointer is kept, so an installed table must outlive every board that reads it.
const CustomizePerSon::BuildTable* g_customizeBuild = &CustomizePerSon::kPocketPc;

const CustomizePerSon::BuildTable& Places()
{
    return *g_customizeBuild;
}

// Invalidates one of the table's rectangles on the board.
void Repaint(UIBoard* board, const Rect& r)
{
    board->InvalidateRect(r.x, r.y, r.w, r.h);
}

}  // namespace

// routedBack is false here, so HandleSysMsg returns 0 for every system message.
const CustomizePerSon::BuildTable CustomizePerSon::kPocketPc{
    .routedBack = false,
    .width = 240,
    .height = 320,
    .frame = {5, 0, 230, 295},
    .topArea = {0, 0, 240, 70},
    .titleAt = {81, 12},
    .recordAt = {10, 30},
    .recordW = 225,
    .editionLabelAt = {10, 49},
    .edition1LabelAt = {95, 49},
    .edition2LabelAt = {165, 49},
    .editionBarAt = {70, 45},
    .editionBarW = 90,
    .edition2X = 75,
    .editionOutline = {67, 44, 160, 22},
    .sectionList = {15, 71, 170, 230},
    .sectionRowH = 25,
    .sectionOutline = {12, 70, 220, 225},
    .titleList = {40, 71, 157, 22},
    .itemList = {37, 93, 161, 157},
    .itemRowH = 26,
    .nextSection = {15, 265, 180, 25},
    .itemOutline = {36, 70, 195, 187},
    .selectAt = {15, 74},
    .sectionScrollAt = {221, 73},
    .sectionScrollH = 220,
    .itemScrollAt = {218, 95},
    .itemScrollH = 158,
    .sectionSpriteAt = {190, 78},
    .titleSpriteAt = {197, 73},
    .nextSpriteAt = {197, 270},
    .checkColumn = {190, 70, 25, 229},
    .listArea = {0, 70, 240, 229},
    .itemArea = {0, 71, 240, 192},
    .softLeft = {5, 299, 36, 21},
    .softRight = {200, 299, 36, 21},
    .softCaptionX = 5,
    .softCaptionRgb = {36, 60, 113},  // dark on the light soft-key face
    .softCaptionEmbossed = false,
    .bar = {5, 299, 230, 21},
    .clockAt = {100, 302},
    .clockSize = 14,
    .clockArea = {100, 299, 50, 21},
};

// Install before a board is built: the constructor sizes the board from Places, and later adds and
// repaints read the table again each time.
void CustomizePerSon::InstallBuildTable(const BuildTable& table)
{
    g_customizeBuild = &table;
}

// Returns 1 as soon as one item is checked. An empty section gives 0.
int CustomizePerSon::Section::AnyChecked() const
{
    for (const Item& item : items)
        if (item.checked)
            return 1;
    return 0;
}

CustomizePerSon::CustomizePerSon(SysMSGInterface* owner, uint32_t magazineId, uint32_t secondId)
    : UIBoard(kBoardId, uint16_t(Places().width), uint16_t(Places().height), 0, 1), m_owner(owner),
      m_magazineId(magazineId), m_secondId(secondId)
{
    SetSize(uint16_t(Places().width), uint16_t(Places().height));
    SetListener(this);
    // No worker notification is meant for this board.
    EventRouter::Instance().SetHandler(this);
    EventRouter::Instance().ClearHandler(this);

    AppController& app = AppController::Instance();
    // The record is created, or else loaded, and it is kept only when one of those calls answers
    // above 0. Without it WalkMatches does nothing, so no checks are loaded and Commit saves only
    // the edition flag.
    auto pages = std::make_unique<PageStateRecord>();
    if (app.CreatePageState(magazineId, pages.get()) > 0 || app.LoadPageState(magazineId, pages.get(), 1) > 0)
        m_pages = std::move(pages);
    OpenMagazine();
    CatalogRecord record;
    // The header shows the title, a space and the second part. When no record matches,
    // m_recordTitle stays empty and PaintContent draws nothing for it.
    if (FindCatalogByEdition(magazineId, &record, nullptr)) {
        m_recordTitle = record.title;
        m_recordTitle += u' ';
        m_recordTitle += record.second;
    }
    // The index is built only from an open, readable magazine. A magazine with no columns marks
    // the board failed.
    if (m_pages && m_mag && !m_failed) {
        BuildIndex();
        if (m_sections.empty())
            m_failed = 1;
        LoadChecks();
    }
    // Edition 2 needs both the saved flag and a second id. A set flag with secondId 0 still gives
    // edition 1.
    m_edition = app.LoadMagFlag(magazineId) && secondId ? 2 : 1;
    CreateControls();
    plat::LocalTime now = plat::Clock::Now();
    SetTime(uint32_t(now.hour), uint32_t(now.minute));
}

CustomizePerSon::~CustomizePerSon()
{
    // The question, once asked, stands for the answer: the board is left with it up only by
    // the OK, the left soft key again or the right soft key.
    if (m_confirmOpen)
        Commit();
    EventRouter::Instance().ClearHandler(this);
    // The edition buttons are owned here and deleted below, all four whether placed or not, so the
    // bar must let go of them first. ClearChildren does the same for the board's own controls.
    if (m_editionBar)
        m_editionBar->ClearChildren();
    ClearChildren();
    for (UIButton* button : m_editionButtons)
        delete button;
    delete m_editionBar;
    delete m_background;
    delete m_leftSoft;
    delete m_rightSoft;
    delete m_sectionList;
    delete m_titleList;
    delete m_nextSection;
    delete m_itemList;
    delete m_selectAll;
    delete m_clearAll;
    delete m_confirm;
    delete m_sectionScroll;
    delete m_itemScroll;
}

// On failure m_mag can stay null, and m_failed keeps BuildIndex from running.
void CustomizePerSon::OpenMagazine()
{
    char16_t path[kMaxPath] = {};
    if (!ServiceHooks::Worker().FindMagazineFile(m_magazineId, path)) {
        m_failed = 1;
        return;
    }
    LayoutSize screen;
    AppController::Instance().GetLayoutTable().GetSize(&screen, 0);
    m_mag = std::make_unique<KVMag>(path, screen.w, screen.h, 0, 0);
    // A file that opens but fails, or has no first page, keeps m_mag and still marks the board
    // failed.
    if (m_mag->HasFailed() || !m_mag->GetPage(0, KVMag::kForwards))
        m_failed = 1;
}

// One Section per catalog column. Each Item copies its target keys and name, and a null title or
// item array leaves those parts empty.
void CustomizePerSon::BuildIndex()
{
    const uint16_t columns = m_mag->BuildCatalogIndex();
    for (uint16_t c = 0; c < columns; ++c) {
        // Opening the magazine filled every entry already: the entry is copied out either
        // way, and the answer only says whether it was filled just now.
        KVCatalogIndexEntry entry;
        m_mag->GetCatalogEntry(&entry, c);
        Section section;
        if (entry.title)
            section.title.assign(entry.title, entry.titleUnits);
        for (uint16_t i = 0; i < entry.itemCount && entry.items; ++i) {
            const KVCatalogIndexItem& source = entry.items[i];
            Item item;
            if (source.targets)
                item.keys.assign(source.targets, source.targets + source.targetCount);
            if (source.name)
                item.title.assign(source.name, source.nameUnits);
            section.items.push_back(std::move(item));
        }
        m_sections.push_back(std::move(section));
    }
}

// For each page-state entry in order, fn is called with the first item, searching from the last
// match, that lists the entry's key. An entry whose key no item lists gets no call, and fn never
// sees it.
template <typename Fn> void CustomizePerSon::WalkMatches(Fn fn)
{
    if (!m_pages)
        return;
    size_t s = 0, i = 0;
    for (PageStateEntry& entry : m_pages->entries) {
        // Search on from the last match, once round all items.
        size_t total = 0;
        for (const Section& section : m_sections)
            total += section.items.size();
        // The search starts at the previous match itself, so one item can match several entries in
        // a row.
        size_t cs = s, ci = i;
        for (size_t step = 0; step < total; ++step) {
            // Past the last section, the search wraps to the first item of the first section.
            if (cs >= m_sections.size()) {
                cs = 0;
                ci = 0;
            }
            // At the end of a section it moves to the next one without using up a step. Only real
            // items count towards total.
            if (ci >= m_sections[cs].items.size()) {
                ++cs;
                ci = 0;
                --step;
                continue;
            }
            Item& item = m_sections[cs].items[ci];
            bool hit = false;
            for (uint32_t key : item.keys)
                hit = hit || key == entry.key;
            if (hit) {
                fn(item, entry);
                s = cs;
                i = ci;
                break;
            }
            ++ci;
        }
    }
}

// An item matched by several entries takes the wanted flag of the last of them. Items matched by
// none keep what they had.
void CustomizePerSon::LoadChecks()
{
    WalkMatches([](Item& item, PageStateEntry& entry) { item.checked = entry.wanted ? 1 : 0; });
}

void CustomizePerSon::CreateControls()
{
    const BuildTable& at = Places();
    m_background = new UIStatic(this, kBackgroundId, uint16_t(at.width), uint16_t(at.height));
    AddChild(0, 0, m_background, 0, 0);

    // The bar is 16 high, and the down key moves the focus out of it.
    m_editionBar = new UIBoard(kEditionBarId, uint16_t(at.editionBarW), 16, 0, 0);
    m_editionBar->SetNextFocusKey(int16_t(kKeyDown));
    const uint32_t ids[4] = {kEdition1Id, kEdition2Id, kEdition1Id, kEdition2Id};
    for (int i = 0; i < 4; ++i) {
        const int selected = i < 2;
        m_editionButtons[i] =
            new UIButton(ids[i], 15, 16, 1, Skin(selected ? kEditionSelected : kEditionUnselected));
        m_editionButtons[i]->SetStateMasks(Skin(kEditionMask), nullptr, nullptr, nullptr);
        m_editionButtons[i]->SetListener(this);
        // From edition 1 the right key moves to edition 2, and from edition 2 the left key moves
        // back.
        if (ids[i] == kEdition1Id)
            m_editionButtons[i]->SetNextFocusKey(int16_t(kKeyRight));
        else
            m_editionButtons[i]->SetPrevFocusKey(int16_t(kKeyLeft));
    }
    PlaceEditionButtons();
    AddChild(at.editionBarAt.x, at.editionBarAt.y, m_editionBar, 0, 0);

    m_sectionList = new UICheckBox(kSectionListId, uint16_t(at.sectionList.w), uint16_t(at.sectionList.h), 0);
    StyleList(m_sectionList);
    m_sectionList->SetItemHeight(at.sectionRowH);
    m_sectionList->SetPrevFocusKey(int16_t(kKeyUp));
    // A one-row list that shows the open section's title. Choosing it returns to the section view.
    m_titleList = new UIList(kTitleListId, uint16_t(at.titleList.w), uint16_t(at.titleList.h), 10, 10,
                             UIList::kIconLeft);
    StyleList(m_titleList);
    m_titleList->SetNextFocusKey(int16_t(kKeyDown));
    // A one-row check list below the items, standing for the section that follows the open one.
    m_nextSection = new UICheckBox(kNextSectionId, uint16_t(at.nextSection.w), uint16_t(at.nextSection.h), 0);
    StyleList(m_nextSection);
    m_nextSection->SetPrevFocusKey(int16_t(kKeyUp));
    m_itemList = new UICheckBox(kItemListId, uint16_t(at.itemList.w), uint16_t(at.itemList.h), 0);
    StyleList(m_itemList);
    m_itemList->SetItemHeight(at.itemRowH);
    // The scroll bars are made now but added only when a list has more rows than one page holds.
    m_sectionScroll = MakeScrollBar(this, at.sectionScrollH);
    m_itemScroll = MakeScrollBar(this, at.itemScrollH);
    m_selectAll = new UIButton(kSelectAllId, 30, 20, 1, Skin(kSelectAllImage));
    m_clearAll = new UIButton(kClearAllId, 30, 20, 1, Skin(kClearAllImage));

    // The caption colour comes from the table. It is either an emboss style or a plain caption
    // colour, as the table says.
    const uint8_t* rgb = at.softCaptionRgb;
    const TextStyle caption = Style(12, rgb[0], rgb[1], rgb[2]);
    const uint32_t captionColour = MakeColour(rgb[0], rgb[1], rgb[2]);
    UIButton** softs[2] = {&m_leftSoft, &m_rightSoft};
    const uint32_t softIds[2] = {kLeftSoftId, kRightSoftId};
    const Rect* softAt[2] = {&at.softLeft, &at.softRight};
    const int captions[2] = {43, 10};
    for (int i = 0; i < 2; ++i) {
        auto* button = new UIButton(softIds[i], uint16_t(softAt[i]->w), uint16_t(softAt[i]->h), 0, Skin(kSoftImage),
                                    Skin(kSoftFocusImage));
        button->SetStateMasks(Skin(kSoftMask), nullptr, nullptr, nullptr);
        button->SetCaption(UiText(captions[i]));
        button->SetCaptionStyle(&caption);
        if (at.softCaptionEmbossed)
            button->SetCaptionEmbossStyle(&caption);
        else
            button->SetCaptionColours(&captionColour, nullptr, nullptr, nullptr);
        button->SetCaptionOffsetX(int16_t(at.softCaptionX));
        AddChild(softAt[i]->x, softAt[i]->y, button, 0, 0);
        *softs[i] = button;
    }

    FillSectionList();
    AddChild(at.sectionList.x, at.sectionList.y, m_sectionList, 0, 0);
    // The section bar is added only when there are more sections than kSectionRows.
    if (m_sections.size() > size_t(kSectionRows)) {
        m_sectionScroll->SetRange(1, Pages(int(m_sections.size()), kSectionRows));
        m_sectionScroll->SetPosition(1);
        AddChild(at.sectionScrollAt.x, at.sectionScrollAt.y, m_sectionScroll, 0, 0);
    }
    SetFocusedChild(m_sectionList, 0);
    // Opening section 0 at once means a board with sections starts in the item view, not the
    // section view.
    if (!m_sections.empty())
        OpenSection(0);
}

// The left button is always placed, from slot 0 or 2. The right button is placed only with a
// second id. For example, edition 2 places slots 2 and 1.
void CustomizePerSon::PlaceEditionButtons()
{
    m_editionBar->ClearChildren();
    const int first = m_edition == 2 ? kLeftUnselected : kLeftSelected;
    m_editionBar->AddChild(5, 0, m_editionButtons[first], 0, 0);
    if (m_secondId) {
        const int second = m_edition == 2 ? kRightSelected : kRightUnselected;
        m_editionBar->AddChild(Places().edition2X, 0, m_editionButtons[second], 0, 0);
    }
    m_editionBar->Invalidate();
}

void CustomizePerSon::ChooseEdition(int edition)
{
    // Edition 2 without a second id is ignored entirely, and the top outline is left as it is.
    if (edition == 2 && !m_secondId)
        return;
    // Any accepted choice brings the edition outline back. For the edition already chosen it
    // returns before the repaint, so the outline shows only at the next repaint of the top area.
    m_topUnfocused = 0;
    if (edition == m_edition)
        return;
    m_edition = edition;
    PlaceEditionButtons();
    Repaint(this, Places().topArea);
}

// Rows are rebuilt from scratch, one per section, each checked when any of its items is. An
// untitled section gets a one-space row, so row indexes stay equal to section indexes.
void CustomizePerSon::FillSectionList()
{
    while (m_sectionList->GetItemCount() > 0)
        m_sectionList->RemoveItem(m_sectionList->GetItemCount() - 1);
    for (const Section& section : m_sections)
        m_sectionList->AddItem(section.title.empty() ? u" " : section.title.c_str(), nullptr,
                               uint8_t(section.AnyChecked()));
}

// In the item view one button stands at selectAt: clear-all when any item of the open section is
// checked, else select-all. In the section view neither is shown.
void CustomizePerSon::ShowSelectButton()
{
    RemoveChild(m_selectAll, 0, 0);
    RemoveChild(m_clearAll, 0, 0);
    if (m_state != kInSection)
        return;
    const int any = m_sections[size_t(m_section)].AnyChecked();
    AddChild(Places().selectAt.x, Places().selectAt.y, any ? m_clearAll : m_selectAll, 1, 0);
}

// An out-of-range section, such as m_section + 1 past the last one, is ignored.
void CustomizePerSon::OpenSection(int section)
{
    if (section < 0 || section >= int(m_sections.size()))
        return;
    m_state = kInSection;
    m_section = section;
    const Section& current = m_sections[size_t(section)];
    while (m_titleList->GetItemCount() > 0)
        m_titleList->RemoveItem(0);
    m_titleList->AddItem(current.title.empty() ? u" " : current.title.c_str(), nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    while (m_nextSection->GetItemCount() > 0)
        m_nextSection->RemoveItem(0);
    RemoveChild(m_nextSection, 0, 0);
    // The next-section row is filled only when a following section exists. Otherwise it stays off
    // the board.
    if (section + 1 < int(m_sections.size())) {
        const Section& next = m_sections[size_t(section) + 1];
        m_nextSection->AddItem(next.title.empty() ? u" " : next.title.c_str(), nullptr, uint8_t(next.AnyChecked()));
    }
    while (m_itemList->GetItemCount() > 0)
        m_itemList->RemoveItem(m_itemList->GetItemCount() - 1);
    // Items without a title are not listed; the row data keeps the item's index.
    for (size_t i = 0; i < current.items.size(); ++i) {
        if (current.items[i].title.empty())
            continue;
        m_itemList->AddItem(current.items[i].title.c_str(), nullptr, uint8_t(current.items[i].checked));
    }
    // The item list opens on its first page and first row, and m_shownPage follows.
    m_itemList->SetPage(0);
    m_itemList->SetFirstVisible(0, 0);
    m_itemList->SetSelection(0, 0);
    m_shownPage = 0;
    RemoveChild(m_sectionList, 0, 0);
    RemoveChild(m_sectionScroll, 0, 0);
    RemoveChild(m_itemScroll, 0, 0);
    const BuildTable& at = Places();
    AddChild(at.titleList.x, at.titleList.y, m_titleList, 0, 0);
    AddChild(at.itemList.x, at.itemList.y, m_itemList, 0, 0);
    // The items' scroll bar is added only when the titled rows exceed kItemRows.
    if (m_itemList->GetItemCount() > kItemRows) {
        m_itemScroll->SetRange(1, Pages(m_itemList->GetItemCount(), kItemRows));
        m_itemScroll->SetPosition(1);
        AddChild(at.itemScrollAt.x, at.itemScrollAt.y, m_itemScroll, 0, 0);
    }
    if (m_nextSection->GetItemCount() > 0)
        AddChild(at.nextSection.x, at.nextSection.y, m_nextSection, 0, 0);
    ShowSelectButton();
    SetFocusedChild(m_itemList, 1);
    Repaint(this, at.listArea);
}

// FillSectionList runs again so each section's check reflects item changes made in the item view.
void CustomizePerSon::BackToSections()
{
    RemoveChild(m_titleList, 0, 0);
    RemoveChild(m_nextSection, 0, 0);
    RemoveChild(m_itemList, 0, 0);
    RemoveChild(m_selectAll, 0, 0);
    RemoveChild(m_clearAll, 0, 0);
    RemoveChild(m_itemScroll, 0, 0);
    m_state = kSections;
    FillSectionList();
    const BuildTable& at = Places();
    AddChild(at.sectionList.x, at.sectionList.y, m_sectionList, 0, 0);
    // The list returns to the page holding the open section. If kSectionRows were 8, section 11
    // would give page 1, first visible row 8 and bar position 2.
    const int page = m_section / kSectionRows;
    m_sectionList->SetPage(int16_t(page));
    m_sectionList->SetFirstVisible(page * kSectionRows, 0);
    m_sectionList->SetSelection(m_section, 0);
    m_shownPage = page;
    if (m_sections.size() > size_t(kSectionRows)) {
        m_sectionScroll->SetRange(1, Pages(int(m_sections.size()), kSectionRows));
        m_sectionScroll->SetPosition(uint16_t(page + 1));
        AddChild(at.sectionScrollAt.x, at.sectionScrollAt.y, m_sectionScroll, 0, 0);
    }
    SetFocusedChild(m_sectionList, 1);
    Repaint(this, at.listArea);
}

// Every item of the section changes, including untitled ones that have no row. An out-of-range
// section is ignored.
void CustomizePerSon::SetSectionChecked(int section, int checked)
{
    if (section < 0 || section >= int(m_sections.size()))
        return;
    for (Item& item : m_sections[size_t(section)].items)
        item.checked = checked;
}

// The item of a row of the item list (rows leave out items without a title).
static CustomizePerSon::Item* ItemOfRow(CustomizePerSon::Section& section, int row)
{
    // Untitled items are skipped. With items "", A, "", B, row 1 is B, the fourth item, and a row
    // past the end gives nullptr.
    int seen = 0;
    for (CustomizePerSon::Item& item : section.items) {
        if (item.title.empty())
            continue;
        if (seen++ == row)
            return &item;
    }
    return nullptr;
}

int CustomizePerSon::HandleSysMsg(uint32_t code, uint32_t wParam, uint32_t lParam, uint32_t tick)
{
    // When routedBack is set, kFormBack goes to HandleUserMsg with wParam as the id, and every
    // other code is claimed with 1.
    if (!g_customizeBuild->routedBack)
        return 0;
    if (code == screenmsg::kFormBack)
        return HandleUserMsg(code, wParam, lParam, tick);
    return 1;
}

int CustomizePerSon::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t b)
{
    // OK leaves with m_confirmOpen still set, so the destructor commits. Any other answer only
    // closes the question.
    if (code == kNotifyMessageAnswered) {
        if (id == kNotifyMessageOk)
            Leave();
        else
            CloseConfirmation();
        return 1;
    }
    if (code == kNotifyScrollPosition) {
        ShowListPage(a);
        return 1;
    }
    // This returns 0 so the list still handles its own move after the scroll bar and check column
    // follow it.
    if ((id == kSectionListId || id == kItemListId) &&
        (code == kNotifyListUp || code == kNotifyListDown || code == kNotifyListSelChanged)) {
        FollowSelection(id == kSectionListId ? m_sectionList : m_itemList);
        return 0;
    }
    switch (id) {
    case kSectionListId:
        // The row index a is the section index, because FillSectionList lists every section.
        // Checking a row sets all of that section's items.
        if (code == kNotifyCheckChecked || code == kNotifyCheckUnchecked) {
            SetSectionChecked(int(a), code == kNotifyCheckChecked);
            return 1;
        }
        if (code == kNotifyCheckRight || code == kNotifyListTapped) {
            OpenSection(int(a));
            return 1;
        }
        return 0;
    case kItemListId: {
        if (m_state != kInSection)
            return 0;
        Section& section = m_sections[size_t(m_section)];
        if (code == kNotifyCheckChecked || code == kNotifyCheckUnchecked) {
            // The row maps to an item through ItemOfRow. The select button is then swapped,
            // because AnyChecked may have changed.
            if (Item* item = ItemOfRow(section, int(a)))
                item->checked = code == kNotifyCheckChecked;
            ShowSelectButton();
            Repaint(this, Places().itemArea);
            return 1;
        }
        if (code == kNotifyCheckLeft) {
            BackToSections();
            return 1;
        }
        return 0;
    }
    case kTitleListId:
        if (code == kNotifyListEnter || code == kNotifyListTapped || code == kNotifyListSideKey) {
            BackToSections();
            return 1;
        }
        return 0;
    case kNextSectionId:
        if (code == kNotifyCheckChecked || code == kNotifyCheckUnchecked) {
            // Checking the next-section row sets every item of the following section without
            // opening it.
            SetSectionChecked(m_section + 1, code == kNotifyCheckChecked);
            return 1;
        }
        if (code == kNotifyCheckRight) {
            OpenSection(m_section + 1);
            return 1;
        }
        return 0;
    case kSelectAllId:
    case kClearAllId:
        if (code != kNotifyButtonClicked || m_state != kInSection)
            return 0;
        // The model and each row's box are both set. The focus moves to the title, because the
        // button under it is about to be swapped.
        SetSectionChecked(m_section, id == kSelectAllId);
        for (int row = 0; row < m_itemList->GetItemCount(); ++row)
            m_itemList->SetItemChecked(row, id == kSelectAllId);
        ShowSelectButton();
        SetFocusedChild(m_titleList, 1);
        Repaint(this, Places().itemArea);
        return 1;
    case kEdition1Id:
    case kEdition2Id:
        if (code != kNotifyButtonClicked)
            return 0;
        ChooseEdition(id == kEdition1Id ? 1 : 2);
        return 1;
    case kLeftSoftId:
        if (code != kNotifyButtonClicked)
            return 0;
        // The first press asks the question. A press while it is up leaves, which commits in the
        // destructor.
        if (m_confirmOpen)
            Leave();
        else
            OpenConfirmation();
        return 1;
    case kRightSoftId:
        if (code != kNotifyButtonClicked)
            return 0;
        // Leaving here without the question up writes nothing, because Commit runs only when
        // m_confirmOpen is set.
        Leave();
        return 1;
    default:
        (void)b;
        return 0;
    }
}

int CustomizePerSon::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Key downs are swallowed, and actions happen on key up.
    if (code == kEventKeyDown)
        return 1;
    if (code == kEventKeyUp) {
        const uint32_t key = uint32_t(p1);
        if (key == kKeySoftLeft) {
            if (m_confirmOpen)
                Leave();
            else
                OpenConfirmation();
            return 1;
        }
        if (key == kKeySoftRight) {
            Leave();
            return 1;
        }
        UIBase* focused = GetFocusedChild();
        // Left and right on the edition bar choose an edition only when a second edition exists.
        if (!m_confirmOpen && focused == m_editionBar && (key == kKeyLeft || key == kKeyRight) && m_secondId) {
            ChooseEdition(key == kKeyLeft ? 1 : 2);
            return 1;
        }
        if (!m_confirmOpen && key == kKeyUp) {
            // Up from the first row of either list, or from the title in the item view, reaches
            // the edition bar. From the first item row it stops at the title first.
            const int top = (focused == m_itemList && m_itemList->GetSelection() == 0) ||
                            (focused == m_titleList && m_state == kInSection) ||
                            (focused == m_sectionList && m_sectionList->GetSelection() == 0);
            if (focused == m_itemList && m_itemList->GetSelection() == 0) {
                SetFocusedChild(m_titleList, 1);
                return 1;
            }
            if (top) {
                SetFocusedChild(m_editionBar, 1);
                m_topUnfocused = 0;
                Repaint(this, Places().topArea);
                return 1;
            }
        }
        if (!m_confirmOpen && key == kKeyDown) {
            // The first down after the top was focused drops the edition outline and repaints the
            // top area.
            if (!m_topUnfocused) {
                m_topUnfocused = 1;
                Repaint(this, Places().topArea);
            }
            if (focused == m_editionBar) {
                // From the edition bar, down goes to the list of the current view.
                SetFocusedChild(m_state == kInSection ? static_cast<UIBase*>(m_itemList) : m_sectionList, 1);
                return 1;
            }
            if (m_state == kInSection && focused == m_titleList) {
                SetFocusedChild(m_itemList, 1);
                return 1;
            }
        }
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

void CustomizePerSon::FollowSelection(UICheckBox* list)
{
    // The scroll position is one more than the selection's page. With 10 rows per page, selection
    // 23 gives page 2 and position 3. The check column is repainted only on a page change, since
    // its sprites follow the visible rows.
    const int perPage = list == m_sectionList ? kSectionRows : kItemRows;
    UIScrollBar* bar = list == m_sectionList ? m_sectionScroll : m_itemScroll;
    const int page = std::max<int>(list->GetSelection(), 0) / perPage;
    // A bar that is not on the board is not moved.
    if (bar->GetParent())
        bar->SetPosition(uint16_t(page + 1));
    if (page != m_shownPage) {
        m_shownPage = page;
        Repaint(this, Places().checkColumn);
    }
}

void CustomizePerSon::ShowListPage(uint32_t position)
{
    UICheckBox* list = m_state == kSections ? m_sectionList : m_itemList;
    const int perPage = m_state == kSections ? kSectionRows : kItemRows;
    const int pages = Pages(list->GetItemCount(), perPage);
    // The 1-based position is clamped to the list's pages. With 3 pages, position 5 shows page
    // index 2, and the selection goes to that page's first row.
    const int page = std::clamp(int(position), 1, pages) - 1;
    list->SetPage(int16_t(page));
    list->SetFirstVisible(page * perPage, 0);
    list->SetSelection(page * perPage, 0);
    list->Invalidate();
    m_shownPage = page;
    Repaint(this, Places().checkColumn);
}

void CustomizePerSon::DrawCheckColumn(const Painter& painter)
{
    const BuildTable& at = Places();
    const Rect clip = painter.SurfaceClip();
    if (m_state == kSections) {
        const int first = m_sectionList->GetFirstVisible();
        // One arrow per visible section row: the page's row count, or fewer on the last page.
        const int rows = std::min(kSectionRows, int(m_sections.size()) - first);
        for (int i = 0; i < rows; ++i)
            painter.DrawSpriteMasked(Skin(kRowSprite), Skin(kRowSpriteMask),
                                     Rect{at.sectionSpriteAt.x, at.sectionSpriteAt.y + at.sectionRowH * i, 5, 9}, &clip);
        return;
    }
    // In the item view, arrows stand by the title and, when there is one, by the next-section row.
    painter.DrawSpriteMasked(Skin(kTitleSprite), Skin(kTitleSpriteMask),
                             Rect{at.titleSpriteAt.x, at.titleSpriteAt.y, 5, 9}, &clip);
    if (m_nextSection->GetItemCount() > 0)
        painter.DrawSpriteMasked(Skin(kRowSprite), Skin(kRowSpriteMask), Rect{at.nextSpriteAt.x, at.nextSpriteAt.y, 5, 9},
                                 &clip);
}

void CustomizePerSon::OpenConfirmation()
{
    if (m_confirmOpen)
        return;
    // The soft keys leave the board while the question is up, but the soft-key events in
    // HandleEvent still act.
    RemoveChild(m_leftSoft, 0, 0);
    RemoveChild(m_rightSoft, 0, 0);
    // Any earlier message is deleted and a new one is built, with its OK moved into the footer
    // row.
    delete m_confirm;
    m_confirm = new UIMessage(UiText(kConfirmText), kConfirmStyle, kBoardId);
    m_confirm->SetListener(this);
    m_confirm->MoveChild(UIMessage::GetLayout().footOkX, UIMessage::GetLayout().footButtonsY, UIMessage::kOkId);
    AddModalChild(0, UIMessage::GetLayout().footY, m_confirm);
    SetFocusedChild(m_confirm, 0);
    m_confirmOpen = 1;
    // The whole screen is redrawn, because PaintContent leaves out the bar and the clock while the
    // question is up.
    if (UIBoard* root = UIBoard::GetRoot())
        root->RedrawAll();
}

// Cancelling the confirmation takes back nothing and writes nothing: the board is as it
// was before the left soft key, and only a later confirmation commits.
void CustomizePerSon::CloseConfirmation()
{
    if (!m_confirmOpen)
        return;
    EndModal();
    RemoveChild(m_confirm, 0, 0);
    m_confirmOpen = 0;
    AddChild(Places().softLeft.x, Places().softLeft.y, m_leftSoft, 0, 0);
    AddChild(Places().softRight.x, Places().softRight.y, m_rightSoft, 0, 0);
    // The soft keys come back, and the focus returns to the list of the current view.
    SetFocusedChild(m_state == kInSection ? static_cast<UIBase*>(m_itemList) : m_sectionList, 0);
    if (UIBoard* root = UIBoard::GetRoot())
        root->RedrawAll();
}

void CustomizePerSon::Leave()
{
    // Off the screen at once; the manager deletes the board after the switch.
    if (UIBoard* parent = GetParent())
        parent->RemoveChild(this, 0, 0);
    // The owner takes back worker notifications. m_confirmOpen is not cleared here, which is what
    // lets the destructor commit.
    EventRouter::Instance().SetHandler(m_owner);
    PostUiMessage(screenmsg::kBoardLeft, 2, 0);
}

void CustomizePerSon::Commit()
{
    AppController& app = AppController::Instance();
    // Written even for edition 1: a missing file must become one (the save keeps a file
    // that already says the same).
    app.SaveMagFlag(m_magazineId, m_edition == 2 ? 1 : 0);
    if (!m_pages)
        return;
    // Unchecked first, then checked, so a page shared by both stays wanted.
    WalkMatches([](Item& item, PageStateEntry& entry) {
        if (!item.checked)
            entry.wanted = 0;
    });
    WalkMatches([](Item& item, PageStateEntry& entry) {
        if (item.checked)
            entry.wanted = 1;
    });
    // The same wanted flags are stored for both editions, and a zero id is skipped.
    for (uint32_t id : {m_magazineId, m_secondId}) {
        if (!id)
            continue;
        PageStateRecord stored;
        app.LoadPageState(id, &stored, 1);
        // An entry count that differs counts as a change. Otherwise each entry's wanted flag and
        // key are compared in order, and a copy carrying this id is saved only when something
        // differs.
        int changed = stored.GetCount() != m_pages->GetCount();
        for (size_t i = 0; !changed && i < m_pages->entries.size(); ++i)
            changed = stored.entries[i].wanted != m_pages->entries[i].wanted ||
                      stored.entries[i].key != m_pages->entries[i].key;
        if (changed) {
            PageStateRecord copy = *m_pages;
            copy.magazineId = id;
            app.SavePageState(id, &copy, 1);
        }
    }
    // Records the ids the choices were made for.
    app.SetCustomMagazineIds(m_magazineId, m_secondId);
}

void CustomizePerSon::SetTime(uint32_t hour, uint32_t minute)
{
    // A call within the same minute does nothing.
    if (int32_t(minute) == m_lastMinute)
        return;
    m_lastMinute = int32_t(minute);
    home::FormatClock(m_clockText, hour, minute);
    // While the question is up the text still changes but is not repainted. CloseConfirmation's
    // full redraw shows it.
    if (!m_confirmOpen)
        Repaint(this, Places().clockArea);
}

PageLook CustomizePerSon::Look() const
{
    // A white page with the frame picture at the table's frame rectangle.
    PageLook look;
    look.page = AppController::Instance().GetScreenRect();
    look.backdrop = Rgb(255, 255, 255);
    look.picture = Skin(kFrameImage);
    look.pictureArea = Places().frame;
    return look;
}

void CustomizePerSon::PaintContent(const Painter& painter)
{
    const BuildTable& at = Places();
    const TextStyle dark = Style(12, 17, 17, 17);
    const auto text = [&](const LayoutPoint& p, const char16_t* s) { painter.DrawString(p.x, p.y, s, &dark); };
    text(at.titleAt, UiText(39));
    // The record title is cut to recordW, so a long title does not run past the frame.
    if (!m_recordTitle.empty())
        DrawTextCut(painter, &dark, m_recordTitle.c_str(), at.recordAt, at.recordW, painter.Clip());
    text(at.editionLabelAt, UiText(88));
    // An edition label is drawn only for an id that is present.
    if (m_magazineId)
        text(at.edition1LabelAt, UiText(86));
    if (m_secondId)
        text(at.edition2LabelAt, UiText(87));
    if (!m_topUnfocused)
        painter.DrawRoundRect(at.editionOutline, 5, 5, Rgb(123, 123, 120));
    // The outline frames whichever view is shown: sections, or the title and items.
    const Rect& outline = m_state == kSections ? at.sectionOutline : at.itemOutline;
    painter.DrawRoundRect(outline, 10, 10, Rgb(36, 167, 209));
    DrawCheckColumn(painter);
    // The message covers the footer, so the bar and the clock are painted only while no question
    // is up.
    if (!m_confirmOpen) {
        DrawBottomBarCells(painter, at.bar);
        home::DrawShadowedClock(painter, m_clockText, at.clockAt.x, at.clockAt.y, at.clockSize);
    }
}
