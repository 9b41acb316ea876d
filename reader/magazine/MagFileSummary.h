// What the lists show of a magazine file without opening it in the viewer: id, title,
// subtitle and cover picture; and where a picture of the lists is kept.
#pragma once

#include <cstdint>

class KVImage;

// The decimal id with ".jpg" in the "save\pic" folder of the program folder; 1 built.
int BuildPicturePath(uint32_t id, char16_t* out);

// Where the magazine file of that name opens: the "save\mag" folder on the storage card
// first, then the program folder's. found: kMaxPath units. 1 when one opened.
int FindMagFile(const char16_t* fileName, char16_t* found);

// Looks for the file in the "save\mag" folder on the storage card, then in the program
// folder. Titles are cut to their buffers (capacity in units, terminator included); path
// (NULL or kMaxPath units) receives where the file was found. 1 when the cover decoded,
// 0 when no file opened or it has no readable cover.
int ReadMagFileSummary(const char16_t* fileName, KVImage* cover, char16_t* title, uint32_t titleCapacity,
                       char16_t* subtitle, uint32_t subtitleCapacity, uint32_t* magazineId, char16_t* path);
