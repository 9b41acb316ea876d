// A PNG or JPEG picture decoded into a bitmap of its own, remembered by the path it
// came from so that loading the same file again costs nothing.
#pragma once

#include "CVOString.h"
#include "platform/Surface.h"

#include <cstdint>

class CVOImage {
public:
    // Stands for the colour of the picture's top-left pixel in DrawTransparent.
    static constexpr uint32_t kCornerKey = 0xC0C0C0;
    // Pictures are read in pieces of this size.
    static constexpr uint32_t kReadChunk = 1024;

    CVOImage() = default;
    CVOImage(const CVOImage&) = delete;
    CVOImage& operator=(const CVOImage&) = delete;
    virtual ~CVOImage() = default;

    // 1 decoded (or already decoded from this path), 0 not; a failure leaves it empty.
    int LoadFile(const char16_t* path);
    // 1 decoded, 0 for NULL data or a picture that does not decode.
    int LoadMemory(const uint8_t* data, uint32_t size);
    // A copy of the part (x, y, w, h) of another picture; 0 when the part is empty.
    int CopyPart(const CVOImage& from, int32_t x, int32_t y, int32_t w, int32_t h);

    // Stretches the source part into (x, y, w, h); w and h both -1 copy the whole
    // picture at its own size to (x, y).
    int Draw(plat::Surface* target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t srcX, int32_t srcY,
             int32_t srcW, int32_t srcH) const;
    // The same, leaving out the key colour; -1 for any size means the picture's own.
    int DrawTransparent(plat::Surface* target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t keyColour,
                        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH) const;

    int32_t GetWidth() const { return m_bitmap.Width(); }
    int32_t GetHeight() const { return m_bitmap.Height(); }
    bool IsEmpty() const { return m_bitmap.IsEmpty(); }
    const plat::Surface& GetBitmap() const { return m_bitmap; }
    const char16_t* GetName() const { return m_name.GetBuffer(); }

private:
    int Decode(const uint8_t* data, uint32_t size);

    CVOString m_name;
    plat::Surface m_bitmap;
};
