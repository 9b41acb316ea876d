// A fresh program folder per test, magazines built from descriptions and written there, the
// built-in test font, and a recorder in place of the worker for page requests.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "FakeWorker.h"
#include "KVMag.h"
#include "KVScreenImage.h"
#include "MagBuilder.h"
#include "MagDescription.h"
#include "Painter.h"
#include "TempDir.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformText.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The whole surface as the viewer hands it to the page: the screen's coordinates, nothing cut.
inline Painter WholeSurface(KVScreenImage& surface)
{
    return Painter(surface, LayoutPoint{}, Rect{0, 0, surface.GetWidth(), surface.GetHeight()});
}

// The value a built field holds (little-endian, the field's size).
inline uint64_t Stored(const mag::Built& built, const std::string& name)
{
    const mag::Field& f = built.fields.at(name);
    uint64_t value = 0;
    for (uint32_t i = 0; i < f.size; ++i)
        value |= uint64_t(built.bytes[f.offset + i]) << (8 * i);
    return value;
}

struct PageRequest {
    uint32_t magazineId = 0;
    std::vector<uint32_t> ids;
};

class MagazineTest : public ::testing::Test {
protected:
    static inline std::vector<PageRequest> s_requests;
    static inline std::vector<uint16_t> s_readingPages;

    void SetUp() override
    {
        std::filesystem::create_directories(m_dir.Str() + "/prog");
        // The run-time data of the program folder: skins and text tables.
        std::filesystem::copy(QUILLORA_ICON_DATA_DIR, m_dir.Str() + "/prog/icon",
                              std::filesystem::copy_options::recursive);
        plat::SetProgramFolder(m_dir.Str() + "/prog");
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        s_requests.clear();
        s_readingPages.clear();
        m_worker.requestPages = [](uint32_t id, const uint32_t* ids, uint32_t count) {
            s_requests.push_back(PageRequest{id, std::vector<uint32_t>(ids, ids + count)});
        };
        m_worker.readingPage = [](uint16_t page) { s_readingPages.push_back(page); };
    }

    void TearDown() override
    {
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        plat::SetProgramFolder("");
    }

    static mag::Magazine Describe(const std::string& text)
    {
        mag::Magazine m;
        std::string error;
        EXPECT_TRUE(mag::ParseDescription(text, &m, &error)) << error;
        return m;
    }

    std::string HostPath() const { return m_dir.Str() + "/prog/test.hmag"; }

    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(HostPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Overwrites bytes of the written file in place, as the worker does with the page table.
    void PatchFile(uint64_t offset, uint32_t value, uint32_t size) const
    {
        std::fstream f(HostPath(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(std::streamoff(offset));
        for (uint32_t i = 0; i < size; ++i)
            f.put(char(value >> (8 * i)));
    }

    std::u16string WidePath() const
    {
        std::u16string wide;
        plat::Utf8ToUtf16(HostPath(), &wide);
        for (char16_t& c : wide)
            if (c == u'/')
                c = u'\\';
        return wide;
    }

    std::unique_ptr<KVMag> Open(const mag::Built& built, int mayBeIncomplete = 1, uint32_t viewMode = 0)
    {
        WriteFile(built.bytes);
        return std::make_unique<KVMag>(WidePath().c_str(), 240, 320, mayBeIncomplete, viewMode);
    }

    std::unique_ptr<KVMag> Open(const std::string& description, int mayBeIncomplete = 1, uint32_t viewMode = 0)
    {
        return Open(mag::Build(Describe(description)), mayBeIncomplete, viewMode);
    }

    TempDir m_dir;
    FakeWorker m_worker;
};
