// Builds a path from a base folder (the program folder or the product's folder on the
// storage card), subfolders and a file name. A part that would not fit the buffers is
// refused, and a path whose base could not be found stays empty, so no file call
// ever sees a cut or rootless path.
#pragma once

#include "KVFile.h"

#include <cstdint>

class KVPath {
public:
    enum BaseKind { kBaseProgram = 1, kBaseCard = 2 };
    static constexpr uint32_t kMaxBase = 200;
    // Free space the card must offer before the reader keeps its files there.
    static constexpr uint64_t kMinCardFree = 0x1400000;

    KVPath();
    KVPath(int baseKind, const char16_t* folder, const char16_t* file);

    // Program folder (1) or storage card (2, falling back to the program folder);
    // other kinds leave the base as it was. Answers 1 when a base is set.
    int SetBase(int kind);
    // base := base + "\" + name; full := base. 0 (nothing changed) when it does not fit.
    int AddFolder(const char16_t* name);
    // full := base + "\" + name. 0 (nothing changed) when it does not fit.
    int SetFileName(const char16_t* name);
    const char16_t* GetFullPath() const { return m_full; }
    const char16_t* GetBase() const { return m_base; }

    // Tests: run the card's write test again at the next card path.
    static void ResetCardTest();

private:
    int SetProgramBase();
    int TryCardBase();
    // out := base + "\" + name (no second backslash when base ends with one).
    static int Join(char16_t* out, uint32_t capacity, const char16_t* base, const char16_t* name);

    char16_t m_base[kMaxBase];
    char16_t m_full[kMaxPath];
};
