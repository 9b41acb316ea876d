/*
 * Builds and paints the home screen's tab strip: one UIButton per tab the installed build table
 * allows, plus a background picture. The build table is one global pointer that InstallBuildTable
 * swaps and every method reads. The constructor uses the table in place at that moment for the tab
 * count, sizes and places. The board's focus index is the active tab. Painting adds the active
 * mark while the strip itself lacks focus, then draws each caption in a colour for focused, active
 * or other.
 */
#include "MainTop.h"

#include "AppController.h"
#include "EventCodes.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "TextCut.h"
#include "UIButton.h"
#include "UIStatic.h"

#include <algorithm>

namespace {

// UI text ids of the tab captions, in tab order.
constexpr int kCaptionTexts[MainTop::kTabs] = {119, 22, 23, 24, 25};
constexpr uint32_t kActiveMarkImage = 104;
constexpr uint32_t kFocusImage = 100;
constexpr uint32_t kNormalImage = 110;
constexpr int kTabSizeEntry = 7;
constexpr int kStripSizeEntry = 8;

// Points at kPocketPc until a build installs its own. Only the pointer is kept, so an installed
// table must stay alive.
const MainTop::BuildTable* g_build = &MainTop::kPocketPc;

}  // namespace

// With tabStep 0, the tab places and the tab and strip sizes come from the layout table, so the
// zero sizes here are not used.
const MainTop::BuildTable MainTop::kPocketPc{
    .tabs = kTabs,
    .tabStep = 0,
    .tabW = 0,
    .tabH = 0,
    .stripW = 0,
    .stripH = 0,
    .pictureW = 240,
    .pictureH = 320,
    .markShift = {12, 13},
    .captionStep = 41,
    .captionX = 21,
    .captionY = 16,
};

void MainTop::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const MainTop::BuildTable& MainTop::GetBuildTable()
{
    return *g_build;
}

int MainTop::TabCount()
{
    // Keeps indices within m_tabs: tabs 0 gives 1 and tabs 7 gives 5.
    return std::clamp<int>(g_build->tabs, 1, kTabs);
}

// With tabStep 48, tab 2 stands at (96, 0). Without a step, tab i takes layout point i + 1.
LayoutPoint MainTop::TabPoint(int index) const
{
    if (g_build->tabStep)
        return LayoutPoint{g_build->tabStep * index, 0};
    LayoutPoint p;
    AppController::Instance().GetLayoutTable().GetPoint(&p, index + 1);
    return p;
}

MainTop::MainTop(KVMain* owner) : UIBoard(kBoardId, 0, 0, 0, 0), m_owner(owner)
{
    m_focusImage = home::Skin(kFocusImage);
    m_normalImage = home::Skin(kNormalImage);
    LoadTabCaptions();
    const LayoutTable& layout = AppController::Instance().GetLayoutTable();
    const BuildTable& build = GetBuildTable();
    const int tabs = TabCount();
    LayoutSize tab{build.tabW, build.tabH};
    // Layout entries 7 and 8 hold the tab size and the strip size.
    if (!build.tabStep)
        layout.GetSize(&tab, kTabSizeEntry);
    for (int i = 0; i < tabs; ++i) {
        m_tabs[i] = new UIButton(kFirstTabId + uint32_t(i), tab.w, tab.h, 0, m_normalImage, m_focusImage);
        // The first tab has no previous key and the last has no next key, so Left and Right do not
        // wrap.
        if (i > 0)
            m_tabs[i]->SetPrevFocusKey(int16_t(kKeyLeft));
        if (i < tabs - 1)
            m_tabs[i]->SetNextFocusKey(int16_t(kKeyRight));
    }
    LayoutSize strip{build.stripW, build.stripH};
    if (!build.tabStep)
        layout.GetSize(&strip, kStripSizeEntry);
    SetSize(strip.w, strip.h);
    for (int i = 0; i < tabs; ++i) {
        const LayoutPoint p = TabPoint(i);
        AddChild(p.x, p.y, m_tabs[i], 1, 1);
    }
    m_background = new UIStatic(this, kBackgroundId, build.pictureW, build.pictureH);
    AddChild(0, 0, m_background, 0, 1);
    SetNextFocusKey(int16_t(kKeyDown));
    SetListener(this);
}

MainTop::~MainTop()
{
    // Children are detached before the buttons and the background the constructor made are
    // deleted.
    ClearChildren();
    for (UIButton*& tab : m_tabs) {
        delete tab;
        tab = nullptr;
    }
    delete m_background;
}

void MainTop::LoadTabCaptions()
{
    for (int i = 0; i < TabCount(); ++i)
        CopyCut(m_captions[i], home::UiText(kCaptionTexts[i]), kCaptionUnits);
}

int MainTop::SetActiveTab(int16_t index)
{
    // An index out of range, or the one already active, changes nothing and sends no notification.
    if (index < 0 || index >= TabCount() || index == GetFocusIndex())
        return GetFocusIndex();
    if (UIButton* old = GetTab(GetFocusIndex()))
        old->SetFocus(0);
    SetFocusIndex(index);
    m_tabs[index]->SetFocus(1);
    return index;
}

// The scan does not stop, so the last focused button wins. With none focused, the index remembered
// from an earlier call (0 at first) is returned.
int MainTop::GetFocusedTab()
{
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabs[i]->IsFocused())
            m_remembered = i;
    return m_remembered;
}

// Unlike GetFocusedTab, this gives the first focused button, or -1, and leaves m_remembered alone.
int MainTop::FindFocusedTab() const
{
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabs[i]->IsFocused())
            return i;
    return -1;
}

int MainTop::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Enter moves focus to the content board, and the key still reaches UIBoard afterwards.
    if (code == kEventKeyUp && uint32_t(p1) == kKeyEnter && m_owner)
        m_owner->FocusContentBoard();
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

void MainTop::Show(const Painter& painter)
{
    // Show and ShowRect differ only in the mark's shift (12 and 13 for the Pocket PC table).
    PaintStrip(painter.OnScreen(), GetBuildTable().markShift[0]);
}

void MainTop::ShowRect(const Painter& painter)
{
    PaintStrip(painter.OnScreen(), GetBuildTable().markShift[1]);
}

// The strip draws in surface coordinates: its decoration lines up with the tab skins.
void MainTop::PaintStrip(const Painter& painter, int32_t markShift)
{
    const int active = GetFocusIndex();
    // The mark appears only while the focus sits outside the strip and the active index is a shown
    // tab.
    if (!IsFocused() && active >= 0 && active < TabCount()) {
        const LayoutPoint p = TabPoint(active);
        painter.DrawSprite(home::Skin(kActiveMarkImage), p.x + markShift, p.y, nullptr);
    }
    PaintTabs(painter);
}

void MainTop::PaintTabs(const Painter& painter)
{
    for (int i = 0; i < TabCount(); ++i)
        PaintTab(painter, i);
}

void MainTop::PaintTab(const Painter& painter, int index)
{
    if (index < 0 || index >= TabCount())
        return;
    TextStyle style = home::Style(12, 208, 231, 255);
    if (m_tabs[index]->IsFocused())
        style = home::Style(12, 36, 60, 113);
    else if (index == GetFocusIndex() && !IsFocused())
        style = home::Style(12, 98, 169, 243);
    const BuildTable& build = GetBuildTable();
    // With step 41 and x 21, tab 2's caption starts at x 103, y 16.
    const int32_t x = build.captionStep * index + build.captionX;
    const int32_t y = build.captionY;
    painter.DrawString(x, y, m_captions[index], &style);
    // Drawing the caption again one pixel to the right thickens its strokes.
    painter.DrawString(x + 1, y, m_captions[index], &style);
}
