/*
 * Loads a picture from a file or from memory into a bitmap the object holds, copies part of
 * another picture, and draws it plain or keyed onto a target surface. Every load goes through
 * Decode, which replaces the bitmap on success and clears it on failure. LoadFile records the path
 * only after a successful decode, so its early return for a repeated path needs both a non-empty
 * bitmap and a matching name.
 */
#include "CVOImage.h"

#include "KVFile.h"
#include "Rect.h"
#include "StringHelpers.h"
#include "platform/ImageCodec.h"

#include <vector>

int CVOImage::LoadFile(const char16_t* path)
{
    if (!path)
        return 0;
    if (!m_bitmap.IsEmpty() && m_name.GetBuffer() && WStrEqual(m_name.GetBuffer(), path))
        return 1;
    // Cleared before the file is opened, so any failure below leaves the picture empty and without
    // a name.
    m_bitmap.Clear();
    m_name.Assign(nullptr);
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareRead))
        return 0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[kReadChunk];
    for (;;) {
        const uint32_t got = file.Read(chunk, kReadChunk);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A read shorter than the chunk, including a read of 0, is taken as the end of the file.
        if (got < kReadChunk)
            break;
    }
    file.Close();
    if (!Decode(bytes.data(), uint32_t(bytes.size())))
        return 0;
    m_name.Assign(path);
    return 1;
}

int CVOImage::LoadMemory(const uint8_t* data, uint32_t size)
{
    if (!data)
        return 0;
    m_name.Assign(nullptr);
    return Decode(data, size);
}

int CVOImage::CopyPart(const CVOImage& from, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const Rect part = Rect{x, y, w, h}.Intersect(from.m_bitmap.Bounds());
    // The bitmap takes the size of the part cut to the source's bounds before the emptiness check,
    // so an empty part also leaves this picture empty.
    m_bitmap.Resize(part.w, part.h);
    if (part.IsEmpty())
        return 0;
    m_bitmap.Copy(0, 0, from.m_bitmap, part);
    return 1;
}

int CVOImage::Decode(const uint8_t* data, uint32_t size)
{
    plat::Surface decoded;
    if (size == 0 || !plat::ImageCodec::Decode(data, size, &decoded)) {
        m_bitmap.Clear();
        return 0;
    }
    m_bitmap = std::move(decoded);
    return 1;
}

int CVOImage::Draw(plat::Surface* target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t srcX, int32_t srcY,
                   int32_t srcW, int32_t srcH) const
{
    if (!target || m_bitmap.IsEmpty())
        return 0;
    // Only both sizes at -1 take the natural-size path; a single -1 is passed on to StretchCopy as
    // it stands.
    if (w == -1 && h == -1) {
        target->Copy(x, y, m_bitmap, m_bitmap.Bounds());
        return 1;
    }
    target->StretchCopy(Rect{x, y, w, h}, m_bitmap, Rect{srcX, srcY, srcW, srcH});
    return 1;
}

int CVOImage::DrawTransparent(plat::Surface* target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t keyColour,
                              int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH) const
{
    if (!target || m_bitmap.IsEmpty())
        return 0;
    // kCornerKey selects the picture's pixel at (0, 0) as the key; any other value is read as a
    // colour reference.
    const plat::Color key =
        keyColour == kCornerKey ? m_bitmap.ColorAt(0, 0) : plat::Color::FromRef(keyColour);
    const Rect dst{x, y, w == -1 ? m_bitmap.Width() : w, h == -1 ? m_bitmap.Height() : h};
    const Rect src{srcX, srcY, srcW == -1 ? m_bitmap.Width() : srcW, srcH == -1 ? m_bitmap.Height() : srcH};
    target->StretchCopyKeyed(dst, m_bitmap, src, key);
    return 1;
}
