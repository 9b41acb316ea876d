// The content page ("PAGE"): a designed page, a background picture with areas laid over it.
// In the picture view the user moves a selection from area to area and opens one; in the
// text view the areas' contents run one after another, screen by screen.
#pragma once

#include "KVArea.h"
#include "KVColor.h"
#include "KVContentBlocks.h"
#include "KVMagFormat.h"
#include "KVPage.h"
#include "KVPageGeometry.h"

#include <cstdint>
#include <vector>

class KVContentPage : public KVPage {
public:
    static constexpr uint16_t kNoScreen = 0xFFFF;
    // The text view's own ink, taken where an area's colour would not read on its paper.
    static constexpr KVColor kTextViewInk{17, 17, 17, 0};
    static constexpr KVColor kTextViewPaper{255, 255, 255, 0};
    static constexpr double kMinTextContrast = 3.0;

    explicit KVContentPage(KVMag* mag);
    ~KVContentPage() override;

    int Parse() override;
    int Show(const Painter& painter, int32_t pageIndex) override;
    int MoveUp(int32_t argument, int32_t pageIndex) override;
    int MoveDown(int32_t argument, int32_t pageIndex) override;
    int Activate(int32_t pageIndex) override;
    int HandleTap(int32_t x, int32_t y) override;
    int HitTest(int32_t x, int32_t y) override;
    int ToggleOriginalSize(int32_t argument) override;
    int Load(uint8_t* buffer, uint32_t length) override;
    void SetViewMode(uint32_t mode) override;

    // With flag 1 every area paints its selection frame.
    int DrawAreaFrames(const Painter& painter, int flag);
    int HasOpenedArea() const;
    // At original size: selects the first area under the view point; answers it or -1.
    int32_t SelectAreaAtView(int32_t offsetX, int32_t offsetY);

    const KVArea* GetArea(uint16_t i) const { return i < m_count ? m_areas[i].area : nullptr; }
    const char16_t* GetDescription() const { return m_description.data(); }
    const KVContentBlocks& GetBlocks() const { return m_blocks; }
    uint16_t GetScreenCount() const { return uint16_t(m_screens.size()); }
    uint16_t GetCurrentScreen() const { return m_currentScreen; }
    int HasReachedEnd() const { return m_reachedEnd; }
    Rect TextViewRect() const;
    // The designed colour, or the text view's ink where the designed one lacks contrast with
    // the paper.
    static KVColor ReadableInk(const KVColor& designed, const KVColor& paper);

protected:
    int HidesBackgroundPicture() const override;

private:
    struct AreaSlot {
        Rect rect;  // on the page
        KVArea* area = nullptr;
        uint16_t order = 0;
        Rect design;
    };
    // Where a text-view screen starts: an area and a position in its text.
    struct ScreenStart {
        uint16_t area = 0;
        uint32_t position = 0;
    };

    void Clear();
    // Ends the visit this page began, if it is still open.
    void EndVisit();
    void ReadAreas();
    int CopyTexts();
    KVArea* Selected() const { return m_selected >= 0 && m_selected < m_count ? m_areas[m_selected].area : nullptr; }
    void Deselect();
    // The next (step 1) or previous (step -1) area after from that is not a decoration.
    int32_t NextArea(int32_t from, int step) const;
    int MoveSelection(int step);
    int StepScreen(int step);
    void ShowTextView(const Painter& painter);
    // Lays out one text-view screen from start; answers where the next one starts, and
    // whether everything was placed.
    ScreenStart LayOutScreen(const Painter& painter, const ScreenStart& start, int* finished);
    // The background already drawn in the middle of the text's rectangle.
    static KVColor PaperUnder(const Painter& painter, const Rect& rect);

    KVContentBlocks m_blocks;
    // 1 from the visit this page began until it ends.
    uint8_t m_visiting = 0;
    std::vector<char16_t> m_description;
    AreaSlot m_areas[KVMagFormat::kMaxAreas];
    KVPageGeometry m_geometry;
    std::vector<ScreenStart> m_screens;
    uint16_t m_currentScreen = kNoScreen;
    int m_reachedEnd = 0;
};
