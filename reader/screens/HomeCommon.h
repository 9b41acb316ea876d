// What the home screen's boards share: skin and text look-ups, the shadowed clock text and
// the content frame's place.
#pragma once

#include "TextStyle.h"

#include <cstdint>

class KVScreenImage;
struct ImageCell;

namespace home {

const ImageCell* Skin(uint32_t index);
const char16_t* UiText(int index);
const char16_t* TipText(int index);

// "H:MM" into out (at least 6 units): no leading zero for the hour.
void FormatClock(char16_t* out, uint32_t hour, uint32_t minute);
// The clock of the bottom bars: drawn once dark and twice in white one pixel apart, each
// cut to 50 x 15, the dark one at (x + 2, y + 1).
void DrawShadowedClock(KVScreenImage* surface, const char16_t* text, int32_t x, int32_t y);

// The worker's request queue as the home boards reach it; tests put their own in its place
// (NULL hooks bring the worker back).
using RequestPoster = int (*)(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);
using LocalDataCheck = int (*)(uint32_t notification, uint32_t a, uint32_t b);
void SetRequestHooks(RequestPoster poster, LocalDataCheck check);
int PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority);
int HasLocalData(uint32_t notification, uint32_t a, uint32_t b);
// Requests that carry a text (the web queries): the queue keeps its own copy.
using TextRequestPoster = int (*)(uint32_t code, const char* text, uint32_t b, uint32_t priority);
void SetTextRequestHook(TextRequestPoster poster);
int PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority);

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b);
TextStyle Style(uint8_t size, uint8_t r, uint8_t g, uint8_t b);

}  // namespace home
