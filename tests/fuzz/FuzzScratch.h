// A temporary folder per fuzzing process, emptied after every input so that no run sees
// what an earlier one left behind, and removed when the process ends normally.
#pragma once

#include "TempDir.h"

#include <filesystem>

class FuzzScratch {
public:
    static FuzzScratch& Instance();

    const std::filesystem::path& Path() const { return m_dir.Path(); }
    // Removes everything inside the folder, keeping the folder.
    void Empty() const;

private:
    FuzzScratch() = default;

    TempDir m_dir;
};
