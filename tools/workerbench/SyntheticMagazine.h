// A magazine of chosen size as the test double serves it: a header and page table, the
// three header texts, and page records filled with a byte pattern that differs per page,
// so that a page written in the wrong place or twice shows in a byte comparison.
#pragma once

#include "servicedouble/ServiceModel.h"

#include <cstdint>
#include <string>

namespace workerbench {

struct MagazineShape {
    uint32_t pageCount = 12;
    uint32_t pageSize = 4000;   // bytes of each page record
    uint32_t firstPageId = 5001;
    uint32_t flaggedPages = 3;  // the first pages carry flag 1
    std::u16string title = u"Test";
};

servicedouble::MagazineBlobs MakeMagazine(const MagazineShape& shape);

// A catalog title whose one issue is the magazine, served by the content server.
servicedouble::TitleEntry MakeTitle(uint32_t titleId, uint32_t magazineId, const std::u16string& title,
                                    const std::u16string& issue, uint32_t contentServer, uint8_t screenClass = 5);

}  // namespace workerbench
