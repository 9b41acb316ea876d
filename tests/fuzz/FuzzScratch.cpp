/*
 * One shared FuzzScratch, built on the first Instance call; Empty deletes every entry, ignoring
 * errors.
 */
#include "FuzzScratch.h"

FuzzScratch& FuzzScratch::Instance()
{
    static FuzzScratch scratch;
    return scratch;
}

void FuzzScratch::Empty() const
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Path(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}
