#include "HomeCommon.h"

#include "AppController.h"
#include "DrawHelpers.h"
#include "KVCommTransaction.h"
#include "KVScreenImage.h"
#include "SkinLoader.h"

namespace home {

const ImageCell* Skin(uint32_t index)
{
    SkinLoader* skin = AppController::Instance().GetSkinImages();
    return skin ? skin->GetImage(index) : nullptr;
}

const char16_t* UiText(int index)
{
    return AppController::Instance().GetUiText(index);
}

const char16_t* TipText(int index)
{
    return AppController::Instance().GetTipText(index);
}

void FormatClock(char16_t* out, uint32_t hour, uint32_t minute)
{
    hour %= 100;
    minute %= 60;
    int n = 0;
    if (hour >= 10)
        out[n++] = char16_t(u'0' + hour / 10);
    out[n++] = char16_t(u'0' + hour % 10);
    out[n++] = u':';
    out[n++] = char16_t(u'0' + minute / 10);
    out[n++] = char16_t(u'0' + minute % 10);
    out[n] = 0;
}

void DrawShadowedClock(KVScreenImage* surface, const char16_t* text, int32_t x, int32_t y)
{
    if (!surface || !text)
        return;
    const TextStyle dark = Style(14, 37, 71, 113);
    const TextStyle white = Style(14, 255, 255, 255);
    const struct {
        int32_t x, y;
        const TextStyle* style;
    } passes[3] = {{x + 2, y + 1, &dark}, {x + 1, y, &white}, {x, y, &white}};
    for (const auto& pass : passes) {
        const Rect clip{pass.x, pass.y, 50, 15};
        DrawTextFit(surface, pass.style, text, LayoutPoint{pass.x, pass.y}, 50, clip);
    }
}

namespace {

RequestPoster g_poster = nullptr;
LocalDataCheck g_check = nullptr;
TextRequestPoster g_textPoster = nullptr;

}  // namespace

void SetRequestHooks(RequestPoster poster, LocalDataCheck check)
{
    g_poster = poster;
    g_check = check;
}

int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    return g_poster ? g_poster(code, a, b, priority) : KVCommTransaction::Instance().PostRequest(code, a, b, priority);
}

int HasLocalData(uint32_t notification, uint32_t a, uint32_t b)
{
    return g_check ? g_check(notification, a, b) : KVCommTransaction::Instance().HasLocalData(notification, a, b);
}

void SetTextRequestHook(TextRequestPoster poster)
{
    g_textPoster = poster;
}

int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority)
{
    return g_textPoster ? g_textPoster(code, text, b, priority)
                        : KVCommTransaction::Instance().PostTextRequest(code, text, b, priority);
}

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return MakeColour(r, g, b);
}

TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b)
{
    return TextStyle{size, 0, r, g, b, 0};
}

}  // namespace home
