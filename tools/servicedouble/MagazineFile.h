// A magazine file on this machine (as the magazine builder writes it) taken apart into what
// the content server hands out: the header and page table, the header texts and the page
// records. Parsed here with its own small reader, so the double shares no format code with
// the client it tests.
#pragma once

#include "ServiceModel.h"

#include <array>
#include <string>

namespace servicedouble {

class MagazineFile {
public:
    MagazineBlobs blobs;                  // pages the file does not hold yet are empty
    std::array<std::u16string, 3> texts;  // header texts 1-3; the first is the title
    Bytes coverPicture;                   // the cover's background picture, when it has one

    // 0 and a reason when the file cannot be read or is not a sound magazine file.
    static int Load(const std::string& path, MagazineFile* out, std::string* error);
    static int Parse(const Bytes& file, MagazineFile* out, std::string* error);

    // Puts the magazine into the model under 'magazineId' and offers it as a title (of the
    // same id) in every catalog list the reader fetches, with its list picture and price.
    void Offer(ServiceModel& model, uint32_t magazineId) const;

private:
    int ParseHeader(const Bytes& file, std::string* error);
    int ParsePages(const Bytes& file, size_t tableAt, std::string* error);
    int ParseTexts(const Bytes& file, std::string* error);
    void TakeCoverPicture();
};

} // namespace servicedouble
