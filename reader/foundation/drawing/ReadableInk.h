// The colour a text is drawn in where it must read on what is already painted under it.
// Designed colours are kept where they stand out; where the ground they land on swallows
// them (dark text on a dark bar, white on a light box), white or near-black takes over.
#pragma once

#include "Rect.h"
#include "TextStyle.h"

#include <cstdint>

class KVScreenImage;

// How light a colour (0x00BBGGRR) reads, from 0 (black) to 1 (white).
double RelativeLuminance(uint32_t colour);
// How far apart two colours (0x00BBGGRR) read: the ratio of their relative luminances,
// from 1 (the same) to 21 (black on white).
double ColourContrast(uint32_t a, uint32_t b);

// Below this a text no longer reads against its ground.
constexpr double kReadableContrast = 4.5;

// The designed colour (0x00BBGGRR) when it stands out by kReadableContrast from every pixel
// of ground on the surface (cut to the surface), else whichever of white and near-black
// stands out more from the ground's worst pixel. The designed colour without a surface or
// ground.
uint32_t InkThatReads(uint32_t designed, KVScreenImage* surface, const Rect& ground);
// The colour of the paper under ground: the one colour that covers at least three quarters of
// it (a box's fill inside its edge), or none (a picture). 1 with the colour, else 0.
int PlainGround(KVScreenImage* surface, const Rect& ground, uint32_t* paper);
// The designed colour where it stands out from the paper by kReadableContrast, else white or
// near-black, whichever stands out more.
uint32_t InkOnPaper(uint32_t designed, uint32_t paper);
// The style with its colour chosen as InkThatReads does.
TextStyle StyleThatReads(const TextStyle& designed, KVScreenImage* surface, const Rect& ground);
