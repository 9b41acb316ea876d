// Where the cover picture lies inside a cover record (page 0's record): the record header,
// then "BLAC" at 17 with its block length B at 21, a u32 at 25 and B - 4 bytes of picture
// from 29. The cover reply, the cover extraction and the magazine summary all use this one
// rule, so a picture taken from the wire and one taken from the file are the same bytes.
#pragma once

#include <cstdint>

struct KVCoverRecord {
    static constexpr uint32_t kTagAt = 17;
    static constexpr uint32_t kLengthAt = 21;
    static constexpr uint32_t kPictureAt = 29;
    static constexpr uint32_t kBlockPrefix = 4;  // the u32 before the picture

    // 1 with the picture's length when record (size bytes) holds a background block whose
    // picture is not empty and lies wholly inside the record.
    static int LocatePicture(const uint8_t* record, uint32_t size, uint32_t* length);
};
