/*
 * Checks a page-0 record for a background block and answers the length of the picture inside it.
 */
#include "KVCoverRecord.h"

#include "KVMagFormat.h"

namespace {
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

int KVCoverRecord::LocatePicture(const uint8_t* record, uint32_t size, uint32_t* length)
{
    if (!record || size < kPictureAt || Le32(record + kTagAt) != KVMagFormat::kTagBackground)
        return 0;
    const uint32_t block = Le32(record + kLengthAt);
    // A B of 104 gives 100 picture bytes from 29, which needs size of at least 129; size -
    // kPictureAt cannot wrap, since size is at least kPictureAt here.
    if (block <= kBlockPrefix || block - kBlockPrefix > size - kPictureAt)
        return 0;
    *length = block - kBlockPrefix;
    return 1;
}
