// What the lists show of a magazine file without opening it in the viewer: id, title,
// subtitle and cover picture; and where a picture of the lists is kept.
#pragma once

#include <cstdint>

class KVImage;

// The decimal id with ".jpg" in the "save\pic" folder of the program folder; 1 built.
int BuildPicturePath(uint32_t id, char16_t* out);

// Reads the magazine file at path (found by whoever names magazine files). Titles are cut to
// their buffers (capacity in units, terminator included). 1 when the cover decoded, 0 when the
// file did not open or it has no readable cover.
int ReadMagFileSummary(const char16_t* path, KVImage* cover, char16_t* title, uint32_t titleCapacity,
                       char16_t* subtitle, uint32_t subtitleCapacity, uint32_t* magazineId);
