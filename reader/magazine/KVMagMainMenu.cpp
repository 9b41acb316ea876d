/*
 * Builds the viewer's six-entry image-button menu and keeps each entry's current image pair, so
 * that enabling, disabling and the view-mode and original-size switches can repaint the right
 * look. The constructor stacks the buttons one row apart below the free top strip, then
 * SetViewModeIcon sets the switch-view pictures. Every image change goes through SetEntryImages
 * into ApplyImages, and EntryAt maps a tap back to an entry for the base board's event handling.
 */
#include "KVMagMainMenu.h"

#include "AppController.h"
#include "SkinLoader.h"
#include "UIButton.h"

namespace {

// Normal and highlighted skin images of each entry, in entry order.
constexpr uint32_t kImages[KVMagMainMenu::kEntries][2] = {{10, 11}, {31, 32}, {14, 15}, {16, 17}, {18, 19}, {22, 23}};
// The greyed look of a disabled entry: the switch-view entry has its label images, the others
// the plain greyed strip.
constexpr uint32_t kDisabledImages[KVMagMainMenu::kEntries][2] = {{76, 76}, {56, 57}, {76, 76},
                                                                  {76, 76}, {76, 76}, {76, 76}};

int32_t Metric(int index)
{
    return AppController::Instance().GetLayoutTable().GetMetric(index);
}

}  // namespace

// The first row is left free so that a tap at y picks entry y / row height - 1.
KVMagMainMenu::KVMagMainMenu(uint32_t viewMode)
    : KVMagMenuBoard(kBoardId, uint16_t(Metric(0)), uint16_t(Metric(2) + (kEntries + 1) * Metric(1)), 0),
      m_rowHeight(Metric(1)),
      m_viewMode(viewMode)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    for (int i = 0; i < kEntries; ++i) {
        m_images[i][0] = kImages[i][0];
        m_images[i][1] = kImages[i][1];
        // Button ids run from 3200 in entry order, and entry i sits at row i + 1, so the tap
        // mapping in EntryAt matches the layout.
        AddEntry(std::make_unique<UIButton>(kFirstButtonId + uint32_t(i), Metric(0), m_rowHeight, 1,
                                            skin->GetImage(kImages[i][0]), skin->GetImage(kImages[i][1])),
                 0, (i + 1) * m_rowHeight);
    }
    SetViewModeIcon(viewMode);
}

void KVMagMainMenu::SetEntryImages(int entry, uint32_t normal, uint32_t highlighted)
{
    if (entry < 0 || entry >= kEntries)
        return;
    m_images[entry][0] = normal;
    m_images[entry][1] = highlighted;
    ApplyImages(entry);
}

void KVMagMainMenu::ApplyImages(int entry)
{
    UIButton* button = GetEntryButton(entry);
    if (!button)
        return;
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    // m_images keeps the entry's own pair while it is greyed, so enabling it again brings back its
    // own pictures, including a changed view-mode or original-size icon.
    const uint32_t* images = IsEntryEnabled(entry) ? m_images[entry] : kDisabledImages[entry];
    const ImageCell* normal = skin->GetImage(images[0]);
    button->SetStateImages(normal, skin->GetImage(images[1]), nullptr, normal);
    button->SetSize(Metric(0), m_rowHeight);
    button->Invalidate();
}

void KVMagMainMenu::SetEntryEnabled(int entry, int flag)
{
    EnableEntry(entry, flag);
    ApplyImages(entry);
}

void KVMagMainMenu::SetViewModeIcon(uint32_t viewMode)
{
    m_viewMode = viewMode;
    // Mode 1 gets pictures 27/28. Any other mode gets 31/32, the pair the constructor starts with.
    if (viewMode == 1)
        SetEntryImages(1, 27, 28);
    else
        SetEntryImages(1, 31, 32);
}

void KVMagMainMenu::SetOriginalSizeIcon(int on)
{
    if (on)
        SetEntryImages(3, 40, 41);
    else
        SetEntryImages(3, 16, 17);
}

int KVMagMainMenu::EntryAt(int32_t y) const
{
    // With a row height of 30, a tap at y = 75 gives 75 / 30 - 1 = 1, the switch-view entry. Taps
    // in the top strip give -1. A tap past the last row gives an index the base board's
    // IsEntryEnabled check turns away.
    if (m_rowHeight <= 0 || y < m_rowHeight)
        return -1;
    return y / m_rowHeight - 1;
}
