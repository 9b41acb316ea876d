/*
 * Runs a content page. Parse reads the header, walks the content blocks, builds one KVArea per
 * area index entry scaled into the page rect, copies their texts into one string area and begins a
 * usage visit, which EndVisit closes. In picture view, the up and down moves walk the selection
 * over non-decoration areas, and taps open areas. In text view, the areas' texts and pictures flow
 * into screens in reading order, and each screen's start is recorded when it is first laid out.
 * Clear frees the areas and resets the screen list; it runs on each Load and in the destructor.
 */
#include "KVContentPage.h"

#include "ActivityRecord.h"
#include "KVMag.h"
#include "KVScreenImage.h"
#include "KVStringArea.h"
#include "Painter.h"
#include "RectHelpers.h"

#include <algorithm>

using namespace KVMagFormat;

namespace {
constexpr int32_t kPictureGap = 4;
}  // namespace

KVContentPage::KVContentPage(KVMag* mag) : KVPage(mag) {}

KVContentPage::~KVContentPage()
{
    // A page that goes with its viewer ends its visit: the time after it is not reading.
    EndVisit();
    Clear();
}

void KVContentPage::EndVisit()
{
    if (!m_visiting)
        return;
    m_visiting = 0;
    // m_visiting makes a second call return without flushing again.
    ActivityRecord::Instance().Flush();
}

void KVContentPage::Clear()
{
    for (AreaSlot& slot : m_areas) {
        delete slot.area;
        // Each slot is reset after its area is deleted, so a later Clear does not delete the area
        // twice.
        slot = AreaSlot{};
    }
    m_blocks = KVContentBlocks{};
    // A single zero unit keeps the description an empty string.
    m_description.assign(1, 0);
    m_screens.clear();
    m_currentScreen = kNoScreen;
    m_reachedEnd = 0;
    m_originalSize = 0;
}

int KVContentPage::Load(uint8_t* buffer, uint32_t length)
{
    KVPage::Load(buffer, length);
    Clear();
    if (!buffer)
        EndVisit();  // the page is let go
    return 1;
}

void KVContentPage::SetViewMode(uint32_t mode)
{
    const uint32_t old = m_viewMode;
    KVPage::SetViewMode(mode);
    // The mode event is counted on every call, even when the mode does not change.
    if (mode == kTextView)
        ActivityRecord::Instance().CountEvent(ActivityRecord::kViewModeText);
    else if (mode == kPictureView)
        ActivityRecord::Instance().CountEvent(ActivityRecord::kViewModePicture);
    if (old == mode)
        return;
    // Screen starts depend on the mode's layout, so a real change drops them and the next
    // text-view Show lays out from the start.
    Deselect();
    m_screens.clear();
    m_currentScreen = kNoScreen;
    m_reachedEnd = 0;
}

int KVContentPage::Parse()
{
    if (!ReadHeader(kTagPage))
        return 0;
    // A page with no background picture switches the magazine to text view.
    if (!HasBackgroundPicture() && m_viewMode != kTextView && m_mag)
        m_mag->SetViewMode(kTextView);
    // A block that runs past the record ends the walk; what was read before it stays.
    m_blocks.Walk(m_reader);
    if (m_blocks.hasDescription) {
        // Allows one more unit than the text holds, for the terminating zero.
        m_description.assign(m_blocks.description.units + 1, 0);
        m_blocks.description.CopyTo(m_description.data(), m_blocks.description.units + 1);
    }
    m_geometry = KVPageGeometry{m_pageRect, DesignRect()};
    ReadAreas();
    if (!CopyTexts())
        return 0;
    // Every parsed content page starts a visit of the usage statistics.
    uint32_t goodsA = 0, goodsB = 0;
    m_blocks.GetAdValue(&goodsA, &goodsB);
    ActivityRecord::Instance().Begin(m_mag ? m_mag->GetMagazineId() : 0, m_header.pageId, m_header.type, goodsA,
                                     goodsB);
    m_visiting = 1;
    return 1;
}

// Builds the areas from the clamped index. For example, orders 5, 2, 7 become 2, 2, 7, so area 0
// carries the earliest order on the page.
void KVContentPage::ReadAreas()
{
    m_count = m_blocks.areaCount;
    for (uint16_t i = 0; i < m_count; ++i) {
        AreaSlot& slot = m_areas[i];
        slot.design = m_blocks.areas[i].rect;
        slot.rect = m_geometry.Scale(slot.design);
        slot.area = new KVArea;
        slot.area->Parse(m_reader, m_blocks.areas[i].offset, slot.rect, m_geometry);
        slot.order = slot.area->GetOrder();
    }
    // Each area's reading order becomes the smallest among itself and the areas after it.
    for (int32_t i = int32_t(m_count) - 2; i >= 0; --i)
        m_areas[i].order = std::min(m_areas[i].order, m_areas[i + 1].order);
}

int KVContentPage::CopyTexts()
{
    uint32_t units = 0;
    for (uint16_t i = 0; i < m_count; ++i)
        units += m_areas[i].area->GetStringUnits();
    // Two bytes per text unit plus two for a terminator; for example, 100 units need 202 bytes.
    if (!EnsureStringArea(units * 2 + 2))
        return 0;
    for (uint16_t i = 0; i < m_count; ++i)
        m_areas[i].area->CopyTexts(m_strings);
    return 1;
}

int KVContentPage::HidesBackgroundPicture() const
{
    // Text view hides the picture only when there are areas whose texts stand in for it.
    return m_viewMode == kTextView && m_count > 0;
}

int KVContentPage::Show(const Painter& painter, int32_t)
{
    DrawBackground(painter);
    if (m_viewMode == kTextView)
        ShowTextView(painter);
    else if (KVArea* area = Selected())
        area->Draw(painter);
    return 1;
}

int KVContentPage::DrawAreaFrames(const Painter& painter, int flag)
{
    if (flag != 1)
        return 0;
    for (uint16_t i = 0; i < m_count; ++i)
        m_areas[i].area->DrawFrame(painter);
    return 1;
}

int KVContentPage::HasOpenedArea() const
{
    for (uint16_t i = 0; i < m_count; ++i)
        if (m_areas[i].area->GetState() == KVArea::kOpened)
            return 1;
    return 0;
}

void KVContentPage::Deselect()
{
    if (KVArea* area = Selected())
        area->Select(0);
    m_selected = -1;
}

int32_t KVContentPage::NextArea(int32_t from, int step) const
{
    // Scans from the next index in the step's direction and skips decoration areas; answers -1
    // when none is left.
    for (int32_t i = from + step; i >= 0 && i < int32_t(m_count); i += step)
        if (m_areas[i].area->GetKind() != KVArea::kDecoration)
            return i;
    return -1;
}

int KVContentPage::MoveSelection(int step)
{
    // With no valid selection, the first or last area is selected by direction, even when it is a
    // decoration.
    if (m_selected < 0 || m_selected >= m_count) {
        if (m_count == 0)
            return 0;
        m_selected = step > 0 ? 0 : m_count - 1;
        m_areas[m_selected].area->Select(1);
        return 1;
    }
    KVArea* area = Selected();
    const int wasOpen = area->GetState() == KVArea::kOpened;
    // An open area moves within its own content first; the selection leaves it only when it cannot
    // move.
    if (wasOpen && (step > 0 ? area->MoveDown() : area->MoveUp()))
        return 1;
    const int32_t from = m_selected;
    Deselect();
    // At original size, a move only deselects.
    if (m_originalSize)
        return 1;
    const int32_t next = NextArea(from, step);
    if (next < 0)
        return 0;
    m_selected = next;
    // An open area passes its open state on to the next area.
    if (wasOpen)
        m_areas[next].area->Open(1);
    else
        m_areas[next].area->Select(1);
    return 1;
}

int KVContentPage::StepScreen(int step)
{
    if (m_currentScreen == kNoScreen)
        return 0;
    const int32_t next = int32_t(m_currentScreen) + step;
    // Only screens already laid out can be reached; ShowTextView appends the next start while it
    // draws the last one.
    if (next < 0 || next >= int32_t(m_screens.size()))
        return 0;
    m_currentScreen = uint16_t(next);
    return 1;
}

int KVContentPage::MoveDown(int32_t, int32_t)
{
    return m_viewMode == kTextView ? StepScreen(1) : MoveSelection(1);
}

int KVContentPage::MoveUp(int32_t, int32_t)
{
    return m_viewMode == kTextView ? StepScreen(-1) : MoveSelection(-1);
}

int KVContentPage::Activate(int32_t)
{
    KVArea* area = Selected();
    if (!area) {
        // With no selection, Activate toggles original size but still answers 0.
        ToggleOriginalSize(0);
        return 0;
    }
    const int highlighted = area->GetState() == KVArea::kSelected;
    // Only a highlighted area counts the open event; it is passed to Open as the flag.
    if (highlighted)
        ActivityRecord::Instance().CountEvent(ActivityRecord::kAreaOpened);
    area->Open(highlighted);
    return 1;
}

int KVContentPage::HandleTap(int32_t x, int32_t y)
{
    if (m_viewMode == kTextView) {
        const Rect& s = m_scrollRect;
        // The arrow hit boxes are 22 pixels square and reach 12 pixels left of and 5 above the
        // scroll rect's corners.
        const int up = HitTestRect(x, y, Rect{s.x - 12, s.y - 5, 22, 22});
        const int down = HitTestRect(x, y, Rect{s.x - 12, s.y + s.h - 17, 22, 22});
        if (!up && !down)
            return 0;
        // Past either end of the screens, the tap goes back to the first screen and answers 0.
        if (StepScreen(up ? -1 : 1))
            return 1;
        if (m_currentScreen != kNoScreen)
            m_currentScreen = 0;
        return 0;
    }
    int32_t hit = HitTest(x, y);
    if (hit >= 0 && m_areas[hit].area->GetKind() == KVArea::kDecoration)
        hit = -1;
    // A tap on the selected area goes to that area first; if the area does not use it, the area is
    // deselected.
    if (hit >= 0 && hit == m_selected) {
        if (!m_areas[hit].area->HandleTap(x, y))
            Deselect();
        return 1;
    }
    if (hit >= 0) {
        ActivityRecord::Instance().CountEvent(ActivityRecord::kAreaOpened);
        Deselect();
        m_selected = hit;
        m_areas[hit].area->Open(1);
        return 1;
    }
    const int had = m_selected >= 0;
    Deselect();
    return had;
}

int KVContentPage::HitTest(int32_t x, int32_t y)
{
    // The selected area is tested first, against its display rect rather than its page rect.
    if (KVArea* area = Selected())
        if (HitTestRect(x, y, area->GetDisplayRect()))
            return m_selected;
    // At original size the areas lie on the picture, which is scrolled under the screen.
    const int32_t px = m_originalSize ? x + m_scroll[0] : x;
    const int32_t py = m_originalSize ? y + m_scroll[1] : y;
    for (uint16_t i = 0; i < m_count; ++i)
        if (int32_t(i) != m_selected &&
            HitTestRect(px, py, m_originalSize ? m_areas[i].design : m_areas[i].area->GetRect()))
            return i;
    return -1;
}

int KVContentPage::ToggleOriginalSize(int32_t)
{
    // Toggles only a picture-view page whose background picture is bigger than the page rect in at
    // least one direction.
    if (m_viewMode != kPictureView || !HasBackgroundPicture() ||
        (m_pictureWidth <= m_pageRect.w && m_pictureHeight <= m_pageRect.h))
        return 0;
    m_originalSize = !m_originalSize;
    for (uint16_t i = 0; i < m_count; ++i) {
        m_areas[i].area->SetOriginalSize(m_originalSize);
        m_areas[i].area->SetRect(m_originalSize ? m_areas[i].design : m_areas[i].rect, 0, 0);
        // The event is counted once per area, not once per toggle.
        if (m_originalSize)
            ActivityRecord::Instance().CountEvent(ActivityRecord::kOriginalSize);
    }
    return m_originalSize;
}

int32_t KVContentPage::SelectAreaAtView(int32_t offsetX, int32_t offsetY)
{
    // Uses the second scroll pair and tests design rects. The first area hit gets its design rect
    // placed at the offsets and is selected.
    const int32_t px = offsetX + m_scroll[2], py = offsetY + m_scroll[3];
    Deselect();
    for (uint16_t i = 0; i < m_count; ++i) {
        if (!HitTestRect(px, py, m_areas[i].design))
            continue;
        m_areas[i].area->SetRect(m_areas[i].design, offsetX, offsetY);
        m_areas[i].area->Select(1);
        m_selected = i;
        return i;
    }
    return -1;
}

KVColor KVContentPage::PaperUnder(const Painter& painter, const Rect& rect)
{
    const plat::Surface* drawn = painter.Surface().GetSurface();
    if (!drawn)
        return kTextViewPaper;
    const Rect onSurface = painter.OnSurface(rect);
    // The pixel at the rect's centre on the drawn surface stands for the paper; without a surface,
    // the text-view paper is assumed.
    const plat::Color c = drawn->ColorAt(onSurface.x + onSurface.w / 2, onSurface.y + onSurface.h / 2);
    return KVColor{c.r, c.g, c.b, 0};
}

KVColor KVContentPage::ReadableInk(const KVColor& designed, const KVColor& paper)
{
    // A colour chosen to stand on the page's picture (white on a dark cover) vanishes on the
    // text view's light paper.
    return ContrastRatio(designed, paper) < kMinTextContrast ? kTextViewInk : designed;
}

Rect KVContentPage::TextViewRect() const
{
    const Rect& l = m_listRect;
    const int32_t top = TextViewTop(m_pageRect.h);
    // Insets 3 pixels on each side and leaves 26 at the bottom; for example, list height 300 with
    // top 20 gives 300 - 26 - 20 = 254.
    return Rect{l.x + 3, l.y + top, l.w - 6, l.h - 26 - top};
}

void KVContentPage::ShowTextView(const Painter& painter)
{
    if (m_currentScreen == kNoScreen) {
        // The first screen starts at the area the earliest reading order names, or at area 0 when
        // that order is out of range.
        const uint16_t first = m_count && m_areas[0].order < m_count ? m_areas[0].order : 0;
        m_screens.assign(1, ScreenStart{first, 0});
        m_currentScreen = 0;
        m_reachedEnd = 0;
    }
    int finished = 0;
    // Only the current screen is laid out; the start of the next one is recorded only when the
    // current screen is the last known.
    const ScreenStart next = LayOutScreen(painter, m_screens[m_currentScreen], &finished);
    const bool last = m_currentScreen + 1u == m_screens.size();
    if (finished && last)
        m_reachedEnd = 1;
    else if (!finished && last)
        m_screens.push_back(next);
    const Rect& s = m_scrollRect;
    // The down arrow stays until the last screen has been found to finish the text.
    if (!(m_reachedEnd && m_currentScreen + 1u == m_screens.size()))
        DrawSkinImage(painter, kDownArrow, s.x, s.y + s.h - 10);
    if (m_currentScreen != 0)
        DrawSkinImage(painter, kUpArrow, s.x, s.y);
}

KVContentPage::ScreenStart KVContentPage::LayOutScreen(const Painter& painter, const ScreenStart& start,
                                                       int* finished)
{
    const Rect rect = TextViewRect();
    const uint8_t step = TextSizeStep();
    const KVColor paper = PaperUnder(painter, rect);
    int32_t y = 0;
    uint32_t position = start.position;
    *finished = 0;
    for (uint16_t a = start.area; a < m_count; ++a, position = 0) {
        const KVResource* element = m_areas[a].area->GetKindElement();
        if (!element)
            continue;
        // A text area flows its runs from the saved position, with ink recoloured for the paper; a
        // picture is scaled to fit instead.
        if (element->GetType() == KVElementRecord::kText && element->GetRunCount()) {
            const KVColor colour = ReadableInk(element->GetColor(), paper);
            const KVRunFlow flow = KVRunLayout::Flow(painter, rect, element->GetRuns(), element->GetRunCount(),
                                                     position, 0, y, step, &colour, 1);
            if (!flow.finished) {
                // A screen that places nothing of an area at its top leaves that area out, so
                // the layout always gets on.
                if (flow.position == position && y == 0)
                    continue;
                return ScreenStart{a, flow.position};
            }
            const KVRun& lastRun = element->GetRuns()[element->GetRunCount() - 1];
            const int32_t line = KVRunLayout::LineHeight(lastRun, step);
            // The gap after an area is two fifths of its last run's line height; for example, a
            // line of 20 gives y = flow.y + 28.
            y = flow.y + line + 2 * line / 5;
        } else if (const KVImage* picture = element->GetPicture()) {
            if (picture->GetWidth() == 0 || picture->GetHeight() == 0 || rect.w <= 0 || rect.h <= 0)
                continue;
            // Fits the picture to the width, then to the height, keeping its aspect. For example,
            // 400x300 in a 200x100 rect gives 200x150 and then 133x100.
            int32_t w = std::min<int32_t>(rect.w, picture->GetWidth());
            int32_t h = int32_t(int64_t(picture->GetHeight()) * w / picture->GetWidth());
            if (h > rect.h) {
                h = rect.h;
                w = int32_t(int64_t(picture->GetWidth()) * h / picture->GetHeight());
            }
            // A picture too tall for the space left starts the next screen; at the top it always
            // fits, since h is capped at the rect height.
            if (y > 0 && y + h > rect.h)
                return ScreenStart{a, 0};
            const Rect target{rect.x, rect.y + y, w, h};
            painter.DrawImage(picture, target, nullptr);
            y += h + kPictureGap;
        }
    }
    *finished = 1;
    return ScreenStart{m_count, 0};
}
