/*
 * Builds the bookmark menu as text buttons: add, delete, then one per stored bookmark, with each
 * name copied into the menu's own buffer. A per-build table of starting rows, reached through a
 * global pointer that a build can replace, decides how far down the first entry sits. That start
 * row and the clamped bookmark count fix the board's height and every entry's y, and EntryAt
 * undoes the same arithmetic for taps.
 */
#include "KVMagMarkMenu.h"

#include "AppController.h"
#include "KVScreenImage.h"
#include "SkinLoader.h"
#include "TextIds.h"
#include "UIButton.h"

#include <algorithm>

namespace {


int32_t Metric(int index)
{
    return AppController::Instance().GetLayoutTable().GetMetric(index);
}

int CountOf(uint32_t magazineId)
{
    // The clamp keeps the count within 0..3, so m_names can never be indexed past its three slots.
    return std::clamp(AppController::Instance().GetBookmarkCount(magazineId), 0, KVMagMarkMenu::kMaxBookmarks);
}

// Only the address is kept, so an installed table must stay alive for as long as menus are built.
const KVMagMarkMenu::BuildTable* g_build = &KVMagMarkMenu::kFullScreen;

}  // namespace

const KVMagMarkMenu::BuildTable KVMagMarkMenu::kFullScreen{{kFirstRow, kFirstRow, kFirstRow, kFirstRow}};

void KVMagMarkMenu::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const KVMagMarkMenu::BuildTable& KVMagMarkMenu::GetBuildTable()
{
    return *g_build;
}

int KVMagMarkMenu::FirstRowFor(int entries)
{
    // The entry count maps to index count - 2, clamped to 0..3. With two bookmarks there are 4
    // entries and the index is 2. With the full-screen table every index gives row 5.
    const int index = std::clamp(entries - kFirstBookmark, 0, kMaxBookmarks);
    return GetBuildTable().firstRow[index];
}

// The height is Metric(2) plus (start row + 2 + count) rows. For example, one bookmark with start
// row 5 needs 8 rows below the strip.
KVMagMarkMenu::KVMagMarkMenu(uint32_t magazineId)
    : KVMagMenuBoard(kBoardId, uint16_t(Metric(0)),
                     uint16_t(Metric(2) + (FirstRowFor(kFirstBookmark + CountOf(magazineId)) + kFirstBookmark +
                                           CountOf(magazineId)) *
                                              Metric(1)),
                     1),
      m_magazineId(magazineId),
      m_rowHeight(Metric(1)),
      m_count(CountOf(magazineId)),
      m_firstRow(FirstRowFor(kFirstBookmark + CountOf(magazineId)))
{
    AppController& app = AppController::Instance();
    AddTextEntry(app.GetUiText(int(uitext::kMarkAdd)));
    AddTextEntry(app.GetUiText(int(uitext::kMarkDelete)));
    for (int i = 0; i < m_count; ++i) {
        // A name that cannot be fetched becomes an empty caption rather than leaving the slot's
        // previous content.
        if (!app.GetBookmarkName(magazineId, i, m_names[i]))
            m_names[i][0] = 0;
        // The last of the 20 units is forced to 0, so a name filling the whole slot still ends
        // inside it.
        m_names[i][kNameUnits - 1] = 0;
        AddTextEntry(m_names[i]);
    }
    // With no bookmarks there is nothing to delete. With three, add is greyed and the choice moves
    // to delete, because entry 0 would otherwise start chosen while disabled.
    if (m_count == 0) {
        EnableEntry(kEntryDelete, 0);
    } else if (m_count == kMaxBookmarks) {
        EnableEntry(kEntryAdd, 0);
        SetChosen(kEntryDelete);
    }
}

void KVMagMarkMenu::AddTextEntry(const char16_t* text)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    // GetEntryCount is read before AddEntry, so it is the new entry's index: ids run from 3300 and
    // y is (start row + index) rows.
    auto button = std::make_unique<UIButton>(kFirstButtonId + uint32_t(GetEntryCount()), Metric(0), m_rowHeight, 1,
                                             skin->GetImage(39), skin->GetImage(24));
    const TextStyle style{15, 0, 17, 17, 17, 0};
    const uint32_t normal = MakeColour(17, 17, 17);
    const uint32_t disabled = MakeColour(162, 162, 162);
    button->SetCaptionStyle(&style);
    button->SetCaptionColours(&normal, &normal, nullptr, &disabled);
    button->SetCaption(text ? text : u"");
    // The rows' words stand a little in from the row's left border, and end as far from its right.
    constexpr int16_t kInset = 4;
    button->SetCaptionOffsetX(kInset);
    // The width left for the words is the row width minus both insets, never below 0.
    button->SetCaptionMaxWidth(int16_t(std::max<int32_t>(Metric(0) - 2 * kInset, 0)));
    AddEntry(std::move(button), 0, (m_firstRow + GetEntryCount()) * m_rowHeight);
}

const char16_t* KVMagMarkMenu::GetBookmark(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    // The pointer is into this menu's own storage, so it is valid only while the menu lives.
    return m_names[index];
}

int KVMagMarkMenu::EntryAt(int32_t y) const
{
    if (m_rowHeight <= 0 || y < m_firstRow * m_rowHeight)
        return -1;
    // With start row 5 and rows of 30, y = 165 gives (165 - 150) / 30 = 0, the add entry.
    return (y - m_firstRow * m_rowHeight) / m_rowHeight;
}
