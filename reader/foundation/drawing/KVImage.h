// The picture object of the user interface: a decoded picture, or empty.
#pragma once

#include "CVOImage.h"
#include "ImageCell.h"

#include <cstdint>
#include <memory>

class KVImage {
public:
    KVImage() = default;
    KVImage(const KVImage&) = delete;
    KVImage& operator=(const KVImage&) = delete;
    virtual ~KVImage() = default;

    // 1 decoded; a path naming a mask sheet is taken as it is without decoding (1, the
    // image stays empty): masks are drawn through the colour key of their sheet.
    int LoadFile(const char16_t* path);
    // 1 decoded, 0 for NULL data or a picture that does not decode.
    int LoadMemory(const uint8_t* data, uint32_t size);
    // A picture of its own made of one cell of a sheet; 0 when the cell holds nothing.
    int LoadCell(const ImageCell& cell);

    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    // The decoded picture; NULL while empty.
    const CVOImage* GetDecoded() const { return m_decoded.get(); }

private:
    int TakeDecoded(std::unique_ptr<CVOImage> image, int ok);

    std::unique_ptr<CVOImage> m_decoded;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};
