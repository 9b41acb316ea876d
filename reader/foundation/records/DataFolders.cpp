/*
 * Builds data-folder paths under one lock and holds the current user's login and private settings
 * in a singleton created on first use. Cover to mag kinds go under save, the three user kinds
 * under the user's numeric folder, and each folder on the way is created. The user id, from
 * SetUserId or LoadLogin, names that folder; changing it reloads the private settings when the new
 * user has a file. Both records are read only from a file of exactly their size.
 */
#include "DataFolders.h"

#include "RecordFile.h"
#include "StringHelpers.h"

#include <cstring>
#include <memory>

namespace {

const char16_t kLoginFile[] = u"login.dat";
const char16_t kPrivateFile[] = u"privateini.dat";

// Indexed by FolderKind below kKindBase; two kinds share mag and two share system, so kKindMag
// gives save\mag while kKindUserMag gives <user>\mag.
const char16_t* const kFolderNames[DataFolders::kKindBase] = {
    u"login", u"icon", u"install", u"cover", u"list", u"pic", u"mag",
    u"mag", u"system", u"coll", u"system", u"temp", u"rss",
};

// A function-local static, so the holder exists before first use and ResetForTests can empty it.
std::unique_ptr<DataFolders>& Holder()
{
    static std::unique_ptr<DataFolders> holder;
    return holder;
}

// Reads a record file that must have exactly `size` bytes; 0 when it is missing,
// -1 when it is there with another size, 1 read.
int ReadExactRecord(const char16_t* path, int share, uint8_t* bytes, uint32_t size)
{
    KVFile file;
    if (!file.Open(path, KVFile::kOpenExistingRead, share))
        return 0;
    if (file.GetSize() != size || file.Read(bytes, size) != size)
        return -1;
    return 1;
}


}  // namespace

DataFolders& DataFolders::Instance()
{
    std::unique_ptr<DataFolders>& holder = Holder();
    // Built on the first call; later calls return the same object until ResetForTests.
    if (!holder)
        holder.reset(new DataFolders());
    return *holder;
}

void DataFolders::ResetForTests()
{
    Holder().reset();
}

DataFolders::DataFolders()
{
    m_lock.Init();
}

int DataFolders::BuildPath(int baseKind, int folderKind, const char16_t* file, char16_t* out)
{
    CriticalSectionGuard guard(m_lock);
    return BuildUnderLock(baseKind, folderKind, file, out);
}

int DataFolders::AddAndCreate(const char16_t* name)
{
    if (!m_path.AddFolder(name))
        return 0;
    KVFile::CreateFolder(m_path.GetFullPath());
    return 1;
}

int DataFolders::BuildUnderLock(int baseKind, int folderKind, const char16_t* file, char16_t* out)
{
    // Each build restarts from the base folder, so the shared m_path is only used under the lock.
    m_path.SetBase(baseKind);
    if (!out || !file)
        return 0;
    out[0] = 0;
    if (!m_path.GetBase()[0])
        return 0;
    // Negative kinds and kinds at or past kKindBase add no folder: the file lands in the base
    // folder itself.
    bool known = folderKind >= 0 && folderKind < kKindBase;
    if (folderKind >= kKindCover && folderKind <= kKindMag) {
        if (!AddAndCreate(u"save"))
            return 0;
    } else if (folderKind >= kKindUserMag && folderKind <= kKindUserColl) {
        // Without a user id the user kinds answer 0 rather than falling back to another folder.
        if (!m_userFolder[0] || !AddAndCreate(m_userFolder))
            return 0;
    }
    if (known && !m_path.AddFolder(kFolderNames[folderKind]))
        return 0;
    KVFile::CreateFolder(m_path.GetFullPath());
    if (!m_path.SetFileName(file))
        return 0;
    WStrCopy(out, m_path.GetFullPath());
    return 1;
}

LoginRecord& DataFolders::HeldLogin()
{
    // The first use clears the record, so after any setter the other fields read as zero.
    if (!m_hasLogin) {
        m_login.Clear();
        m_hasLogin = true;
    }
    return m_login;
}

void DataFolders::SetUserFolderFromId(uint32_t id)
{
    CriticalSectionGuard guard(m_lock);
    char16_t before[kUserFolderUnits];
    // Kept for the comparison below, so the settings reload only when the folder name really
    // differs.
    WStrCopy(before, m_userFolder);
    // User id 0 is no user: the user folders stay unaddressable.
    if (id == 0)
        m_userFolder[0] = 0;
    else
        UIntToWStr(id, m_userFolder, 10);
    // Private settings read before the user was known belong to no one: the user's own
    // file wins when there is one; without one, what was set so far carries over. It is
    // read now, by the thread that changed the user, before that thread tells anyone.
    if (m_privateLoaded && !WStrEqual(before, m_userFolder) && PrivateFileExists())
        LoadPrivateSettings();
}

int DataFolders::PrivateFileExists()
{
    char16_t path[kMaxPath];
    if (!m_userFolder[0] || !BuildPath(KVPath::kBaseProgram, kKindUserSystem, kPrivateFile, path))
        return 0;
    KVFile file;
    return file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

void DataFolders::SetUserId(uint32_t id)
{
    HeldLogin().userId = id;
    SetUserFolderFromId(id);
}

void DataFolders::SetUserName(const char16_t* name)
{
    LoginRecord& login = HeldLogin();
    std::memset(login.userName, 0, sizeof(login.userName));
    if (!name)
        return;
    uint32_t n = WStrLen(name);
    // Cut to kNameUnits-1 units; the memset left the last unit zero, so the name stays terminated.
    if (n > LoginRecord::kNameUnits - 1)
        n = LoginRecord::kNameUnits - 1;
    std::memcpy(login.userName, name, n * sizeof(char16_t));
}

void DataFolders::SetPassword(const char* password)
{
    LoginRecord& login = HeldLogin();
    std::memset(login.password, 0, sizeof(login.password));
    if (password)
        CopyAnsiBounded(reinterpret_cast<char*>(login.password), password, LoginRecord::kPasswordSize);
}

const char* DataFolders::GetPassword() const
{
    return m_hasLogin ? reinterpret_cast<const char*>(m_login.password) : nullptr;
}

int DataFolders::LoadLogin(LoginRecord* out)
{
    char16_t path[kMaxPath];
    BuildPath(KVPath::kBaseProgram, kKindLogin, kLoginFile, path);
    uint8_t bytes[LoginRecord::kSize];
    // Read with read-only sharing; 0 here means no file, and nothing held changes.
    int read = ReadExactRecord(path, KVFile::kShareRead, bytes, LoginRecord::kSize);
    if (read == 0)
        return 0;
    // A record of another size counts as present but empty.
    if (read == 1)
        out->Read(bytes);
    else
        out->Clear();
    // Deciphered even for a cleared record; then the user folder follows the loaded id before the
    // record is held.
    out->DecipherPassword();
    SetUserFolderFromId(out->userId);
    m_login = *out;
    m_hasLogin = true;
    return 1;
}

int DataFolders::SaveLogin()
{
    if (!m_hasLogin)
        return 0;
    char16_t path[kMaxPath];
    BuildPath(KVPath::kBaseProgram, kKindLogin, kLoginFile, path);
    // Ciphers a copy, so the held password stays readable for GetPassword.
    return RecordFile::SaveMade(path, LoginRecord::kSize, [this](uint8_t* bytes) {
        LoginRecord copy = m_login;
        if (!copy.EncipherPassword())
            return 0;
        copy.Write(bytes);
        return 1;
    });
}

PrivateSettings* DataFolders::GetPrivateSettings()
{
    CriticalSectionGuard guard(m_lock);
    if (!m_privateLoaded)
        LoadPrivateSettings();
    return &m_private;
}

void DataFolders::LoadPrivateSettings()
{
    char16_t path[kMaxPath];
    BuildPath(KVPath::kBaseProgram, kKindUserSystem, kPrivateFile, path);
    uint8_t bytes[PrivateSettings::kSize];
    switch (ReadExactRecord(path, KVFile::kShareReadWrite, bytes, PrivateSettings::kSize)) {
    case 1: m_private.Read(bytes); break;
    case -1: m_private.Clear(); break;  // there, but not a record: all zero
    default: m_private.SetDefaults(); break;
    }
    // Marked loaded whatever the outcome, so GetPrivateSettings does not retry a missing file.
    m_privateLoaded = true;
}

int DataFolders::SavePrivateSettings()
{
    // An empty change: saves the held settings as they are, loading them first if needed.
    return ChangePrivateSettings([](PrivateSettings&) {});
}

int DataFolders::ChangePrivateSettings(const std::function<void(PrivateSettings&)>& change)
{
    CriticalSectionGuard guard(m_lock);
    // The change and the write happen under one hold of the lock, so the worker cannot slip a
    // change in between.
    PrivateSettings* settings = GetPrivateSettings();
    change(*settings);
    char16_t path[kMaxPath];
    BuildPath(KVPath::kBaseProgram, kKindUserSystem, kPrivateFile, path);
    return RecordFile::SaveMade(path, PrivateSettings::kSize, [settings](uint8_t* bytes) {
        settings->Write(bytes);
        return 1;
    });
}

void DataFolders::CopyPrivateSettings(PrivateSettings* out)
{
    // Copies under the lock, so fields the worker writes are read whole.
    CriticalSectionGuard guard(m_lock);
    *out = *GetPrivateSettings();
}
