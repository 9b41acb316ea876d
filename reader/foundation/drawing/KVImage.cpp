/*
 * Fills an interface picture from a file, from memory or from one cell of another picture's
 * decoded sheet. Each path builds a fresh decoded picture and hands it to TakeDecoded. TakeDecoded
 * always drops the old picture and its sizes first, and keeps the new one only when its load
 * succeeded.
 */
#include "KVImage.h"

#include "StringHelpers.h"

#include <string_view>

int KVImage::LoadFile(const char16_t* path)
{
    if (!path)
        return 0;
    // Any path containing "mask" answers 1 at once, without decoding and without changing the
    // picture held.
    if (std::u16string_view(path).find(u"mask") != std::u16string_view::npos)
        return 1;
    // The same file again keeps the picture already decoded.
    if (m_decoded && m_decoded->GetName() && WStrEqual(m_decoded->GetName(), path))
        return 1;
    auto image = std::make_unique<CVOImage>();
    const int ok = image->LoadFile(path);
    return TakeDecoded(std::move(image), ok);
}

int KVImage::LoadMemory(const uint8_t* data, uint32_t size)
{
    if (!data)
        return 0;
    auto image = std::make_unique<CVOImage>();
    const int ok = image->LoadMemory(data, size);
    return TakeDecoded(std::move(image), ok);
}

int KVImage::LoadCell(const ImageCell& cell)
{
    const CVOImage* sheet = cell.image ? cell.image->GetDecoded() : nullptr;
    if (!sheet)
        return TakeDecoded(nullptr, 0);
    auto image = std::make_unique<CVOImage>();
    // A cell width or height of 0 stands for the sheet's whole width or height.
    const int ok = image->CopyPart(*sheet, cell.x, cell.y, cell.width ? cell.width : sheet->GetWidth(),
                                   cell.height ? cell.height : sheet->GetHeight());
    return TakeDecoded(std::move(image), ok);
}

int KVImage::TakeDecoded(std::unique_ptr<CVOImage> image, int ok)
{
    // Reset before the success check, so a failed load leaves the picture empty with sizes 0.
    m_decoded.reset();
    m_width = m_height = 0;
    if (!ok)
        return 0;
    m_decoded = std::move(image);
    m_width = uint16_t(m_decoded->GetWidth());
    m_height = uint16_t(m_decoded->GetHeight());
    return 1;
}
