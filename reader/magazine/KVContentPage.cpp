#include "KVContentPage.h"

#include "KVMag.h"
#include "KVMagFormat.h"

using namespace KVMagFormat;

KVContentPage::KVContentPage(KVMag* mag) : KVPage(mag) {}

KVContentPage::~KVContentPage() = default;

int KVContentPage::Load(uint8_t* buffer, uint32_t length)
{
    return KVPage::Load(buffer, length);
}

void KVContentPage::SetViewMode(uint32_t mode)
{
    KVPage::SetViewMode(mode);
}

int KVContentPage::Parse()
{
    if (!ReadHeader(kTagPage))
        return 0;
    if (!HasBackgroundPicture() && m_viewMode != kTextView && m_mag)
        m_mag->SetViewMode(kTextView);
    return 1;
}

int KVContentPage::Show(KVScreenImage* surface, int32_t)
{
    return DrawBackground(surface);
}

int KVContentPage::MoveUp(int32_t, int32_t) { return 0; }
int KVContentPage::MoveDown(int32_t, int32_t) { return 0; }
int KVContentPage::Activate(int32_t) { return 0; }
int KVContentPage::HandleTap(int32_t, int32_t) { return 0; }
int KVContentPage::HitTest(int32_t, int32_t) { return -1; }
int KVContentPage::ToggleOriginalSize(int32_t) { return 0; }
int KVContentPage::DrawAreaFrames(KVScreenImage*, int) { return 0; }
int KVContentPage::HasOpenedArea() const { return 0; }
int KVContentPage::HidesBackgroundPicture() const { return m_viewMode == kTextView && m_count > 0; }
