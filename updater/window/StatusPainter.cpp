/*
 * Lays out and draws the status picture into an off-screen buffer: background first, then the
 * centred phase text with its dots, then the outlined progress bar filled in proportion to done
 * over total. The layout helpers scale with the client height, so the text and the bar are always
 * placed from the same rectangle.
 */
#include "StatusPainter.h"

#include "UpdaterTexts.h"
#include "platform/TextRenderer.h"

namespace renovix {

namespace {

const char16_t* const kPhaseTexts[] = {texts::kPhaseUnpacking, texts::kPhaseUpdating, texts::kPhaseFinishing,
                                       texts::kPhaseRestoring, texts::kPhaseDeleting};

plat::FontSpec StatusFont()
{
    return plat::FontSpec{u"", kStatusFontHeight, false};
}

}  // namespace

std::u16string StatusText(int phase, int dots)
{
    // A phase outside 0-4 gives an empty text. The dot count is taken mod 3 and kept non-negative,
    // so 3 dots give none and -1 gives two.
    std::u16string text = phase >= 0 && phase <= 4 ? kPhaseTexts[phase] : u"";
    text.append(static_cast<size_t>(((dots % 3) + 3) % 3), u'.');
    return text;
}

int32_t StatusTextTop(const plat::Rect& client)
{
    // On a 320-row client at y 0 this is 240; a 220-row client gives 165.
    return client.y + client.h * 240 / 320;
}

plat::Rect ProgressBarRect(const plat::Rect& client)
{
    return plat::Rect{client.x + 10, StatusTextTop(client) + kStatusFontHeight + 5, client.w - 20, 20};
}

int32_t ProgressFillWidth(int32_t inside, uint64_t total, uint64_t done)
{
    if (inside <= 0 || total == 0)
        return 0;
    if (done >= total)
        return inside;
    // 64-bit sizes times a pixel width need more than 64 bits.
    return static_cast<int32_t>(static_cast<unsigned __int128>(inside) * done / total);
}

void PaintStatus(plat::Surface& buffer, const plat::Surface& logo, const StatusView& view)
{
    const plat::Rect client = buffer.Bounds();
    if (logo.IsEmpty())
        buffer.FillRect(client, kStatusBackground);
    else
        buffer.StretchCopy(client, logo, logo.Bounds());

    const std::u16string text = StatusText(view.phase, view.dots);
    auto& renderer = plat::TextRenderer::Instance();
    const plat::Size size = renderer.Measure(text, StatusFont());
    const int32_t top = StatusTextTop(client);
    const plat::Rect textRect{client.x, top, client.w, client.Bottom() - top};
    renderer.Draw(buffer, textRect.x + (textRect.w - size.cx) / 2, textRect.y, text, StatusFont(),
                  plat::Color{0, 0, 0}, &textRect);

    const plat::Rect bar = ProgressBarRect(client);
    buffer.DrawRectangle(bar, plat::Pen{plat::Color{0, 0, 0}, false}, plat::Brush{plat::Color{}, true});
    // With no total the bar stays an empty outline.
    if (view.total == 0)
        return;
    const plat::Rect inside{bar.x + 1, bar.y + 1, bar.w - 2, bar.h - 2};
    const int32_t fill = ProgressFillWidth(inside.w, view.total, view.done);
    if (fill > 0)
        buffer.FillRect(plat::Rect{inside.x, inside.y, fill, inside.h}, kStatusBarFill);
}

}  // namespace renovix
