#include "KVPath.h"

#include "AppController.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformPaths.h"

#include <atomic>

namespace {

// The card's write test runs once per process; only a passed test is remembered.
std::atomic<bool> g_cardTestPassed{false};

}  // namespace

KVPath::KVPath()
{
    m_base[0] = 0;
    m_full[0] = 0;
}

KVPath::KVPath(int baseKind, const char16_t* folder, const char16_t* file) : KVPath()
{
    SetBase(baseKind);
    if (folder)
        AddFolder(folder);
    if (file)
        SetFileName(file);
}

void KVPath::ResetCardTest()
{
    g_cardTestPassed = false;
}

int KVPath::Join(char16_t* out, uint32_t capacity, const char16_t* base, const char16_t* name)
{
    if (!base[0] || !name)
        return 0;
    char16_t joined[kMaxPath];
    uint32_t len = WStrLen(base);
    if (!WStrCopyBounded(joined, base, kMaxPath))
        return 0;
    if (base[len - 1] != u'\\' && !WStrAppendBounded(joined, u"\\", kMaxPath))
        return 0;
    if (!WStrAppendBounded(joined, name, kMaxPath))
        return 0;
    return WStrCopyBounded(out, joined, capacity);
}

int KVPath::AddFolder(const char16_t* name)
{
    if (!Join(m_base, kMaxBase, m_base, name))
        return 0;
    WStrCopy(m_full, m_base);
    return 1;
}

int KVPath::SetFileName(const char16_t* name)
{
    return Join(m_full, kMaxPath, m_base, name);
}

int KVPath::SetBase(int kind)
{
    if (kind == kBaseProgram)
        return SetProgramBase();
    if (kind == kBaseCard) {
        if (TryCardBase())
            return 1;
        // The settings are touched before the base is set: loading them may build
        // paths of its own.
        StoreShared(AppController::Instance().GetSettings().storageChoice, uint8_t(Settings::kStorageProgram));
        return SetProgramBase();
    }
    return m_base[0] ? 1 : 0;
}

int KVPath::SetProgramBase()
{
    m_base[0] = 0;
    m_full[0] = 0;
    if (!plat::GetProgramFolder(m_base, kMaxBase)) {
        m_base[0] = 0;
        return 0;
    }
    WStrCopy(m_full, m_base);
    return 1;
}

int KVPath::TryCardBase()
{
    char16_t name[kMaxBase];
    char16_t base[kMaxBase];
    if (!plat::GetFirstCardName(name, kMaxBase))
        return 0;
    if (!WStrCopyBounded(base, u"\\", kMaxBase) || !WStrAppendBounded(base, name, kMaxBase) ||
        !WStrAppendBounded(base, u"\\Quillora\\", kMaxBase))
        return 0;
    KVFile::CreateFolder(base);

    if (!g_cardTestPassed) {
        char16_t probe[kMaxPath];
        if (!Join(probe, kMaxPath, base, u"t.t"))
            return 0;
        KVFile test;
        if (!test.Open(probe, KVFile::kCreateAlwaysWrite, KVFile::kShareReadWrite)) {
            // A card that cannot be written is passed over for the program folder: no fault
            // of what the caller asked for.
            KVFile::ClearStorageFault();
            return 0;
        }
        test.Close();
        KVFile::DeleteFile(probe);
        g_cardTestPassed = true;
    }

    // A card whose free space cannot be asked is used all the same.
    uint64_t available = 0;
    if (plat::GetFreeSpace(base, &available) && available < kMinCardFree)
        return 0;
    WStrCopy(m_base, base);
    WStrCopy(m_full, base);
    return 1;
}
