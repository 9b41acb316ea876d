// Updates of the magazine information records ("maginfo.dat" in the user's "system"
// folder): 288-byte records, each beginning with the u32 magazine id. Only records that
// exist are changed; nothing here creates one.
#pragma once

#include <cstdint>

// Sets the opened mark (u32 at 132) of the magazine's record; 1 when a record was written.
int MarkMagazineOpened(uint32_t magazineId);
// Stores value in the u32 at 140 of the magazine's record; 1 when a record was written.
int StoreMagazineValue(uint32_t magazineId, uint32_t value);
