// Frames pinned by hash: a test draws its frames in a fixed order and compares each one's
// hash with a recorded table, so that a change that moves a single pixel shows at once which
// frame moved. A frame that differs is named with its new row and, where QUILLORA_KEEP_FRAMES
// names a folder, written there as NAME.png. With QUILLORA_RECORD_FRAMES set the drawn
// frames are written over the table's file instead of being compared; the next run compares
// with what was written.
#pragma once

#include "platform/ImageCodec.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// 64-bit FNV-1a of a surface's pixels, row by row.
inline uint64_t FrameHash(const plat::Surface& surface)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < surface.Height(); ++y) {
        const uint32_t* row = surface.Row(y);
        for (int32_t x = 0; x < surface.Width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (row[x] >> shift) & 0xFF;
                hash *= 1099511628211ull;
            }
    }
    return hash;
}

struct RecordedFrame {
    std::string name;
    uint64_t hash;
};

class FrameTable {
public:
    // tableFile: the recorded rows, one `{"name", 0x...ull},` a line, read at the start so
    // that a table recorded anew counts without a rebuild.
    explicit FrameTable(std::string tableFile)
        : m_tableFile(std::move(tableFile)), m_recording(std::getenv("QUILLORA_RECORD_FRAMES"))
    {
        std::ifstream in(m_tableFile);
        EXPECT_TRUE(in.good()) << m_tableFile;
        std::string line;
        while (std::getline(in, line)) {
            char name[128];
            unsigned long long hash = 0;
            if (std::sscanf(line.c_str(), "{\"%127[^\"]\", %llx", name, &hash) == 2)
                m_table.push_back(RecordedFrame{name, uint64_t(hash)});
        }
    }

    // The frame drawn now under name (unique within a table), compared with its row.
    void Take(const std::string& name, const plat::Surface& frame)
    {
        const uint64_t hash = FrameHash(frame);
        for (const auto& [taken, h] : m_drawn)
            EXPECT_NE(taken, name) << "a frame name is taken twice";
        m_drawn.emplace_back(name, hash);
        if (m_recording)
            return;
        const RecordedFrame* row = Find(name);
        if (row && row->hash == hash)
            return;
        if (!row)
            ADD_FAILURE() << "frame " << name << " is not in the table; new row " << Row(name, hash);
        else
            ADD_FAILURE() << "frame " << name << " moved; new row " << Row(name, hash);
        if (const char* keep = std::getenv("QUILLORA_KEEP_FRAMES"); keep && *keep) {
            std::filesystem::create_directories(keep);
            plat::ImageCodec::WritePngFile(frame, std::string(keep) + "/" + name + ".png");
        }
    }

    // Every row of the table must have been drawn; when recording, the table is written anew.
    void Finish() const
    {
        if (m_recording) {
            Record();
            return;
        }
        for (const RecordedFrame& row : m_table) {
            bool drawn = false;
            for (const auto& [name, hash] : m_drawn)
                drawn = drawn || name == row.name;
            EXPECT_TRUE(drawn) << "frame " << row.name << " of the table was not drawn";
        }
    }

private:
    static std::string Row(const std::string& name, uint64_t hash)
    {
        char text[32];
        std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull", hash);
        return "{\"" + name + "\", " + text + "},";
    }

    const RecordedFrame* Find(const std::string& name) const
    {
        for (const RecordedFrame& row : m_table)
            if (name == row.name)
                return &row;
        return nullptr;
    }

    void Record() const
    {
        std::ofstream out(m_tableFile, std::ios::trunc);
        out << "// Written by a run with QUILLORA_RECORD_FRAMES=1: each frame's name and hash, in the order drawn.\n";
        for (const auto& [name, hash] : m_drawn)
            out << Row(name, hash) << '\n';
        EXPECT_TRUE(out.good()) << m_tableFile;
    }

    std::string m_tableFile;
    std::vector<RecordedFrame> m_table;
    bool m_recording;
    std::vector<std::pair<std::string, uint64_t>> m_drawn;
};
