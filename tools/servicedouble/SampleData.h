// A small built-in service: one user, one title with one issue of three pages,
// and a list, category, book, picture, price and account entry around it.
// Stands in until the magazine builder supplies real magazine files.
#pragma once

#include "ServiceModel.h"

namespace servicedouble {

class SampleData {
public:
    static constexpr uint32_t kUserId = 10001;
    static constexpr const char* kPassword = "secret";
    static constexpr uint32_t kTitleId = 501;
    static constexpr uint32_t kMagazineId = 9001;
    static constexpr uint16_t kListId = 7;

    static void Fill(ServiceModel& model);

    // A tiny magazine: page 1 a cover with a JPEG background, page 2 an empty
    // catalog, page 3 an empty content page; page ids firstPageId, +1, +2.
    static MagazineBlobs BuildMagazine(const std::u16string& title, uint32_t firstPageId);

    static const Bytes& Jpeg(); // an 8x8 baseline JPEG

private:
    static Bytes PageRecord(const char (&tag)[5], uint32_t pageId, uint8_t type, const Bytes& blocks);
};

} // namespace servicedouble
