// The reader's data folders: builds the full path of a file in one of the folder
// kinds (creating the folders on the way), and holds the current user's folder name,
// the login record ("login.dat") and the user's private settings ("privateini.dat").
#pragma once

#include "AccountStatus.h"
#include "CriticalSection.h"
#include "KVPath.h"
#include "LoginRecord.h"
#include "PrivateSettings.h"

#include <cstdint>
#include <functional>

class DataFolders {
public:
    enum FolderKind {
        kKindLogin = 0,
        kKindIcon = 1,
        kKindInstall = 2,
        kKindCover = 3,       // save\cover
        kKindList = 4,        // save\list
        kKindPic = 5,         // save\pic
        kKindMag = 6,         // save\mag
        kKindUserMag = 7,     // <user>\mag
        kKindUserSystem = 8,  // <user>\system
        kKindUserColl = 9,    // <user>\coll
        kKindSystem = 10,
        kKindTemp = 11,
        kKindRss = 12,
        kKindBase = 13,  // and above: the base folder itself
    };
    static constexpr uint32_t kUserFolderUnits = 12;

    static DataFolders& Instance();
    // Tests: drop the singleton; the next Instance builds a fresh one.
    static void ResetForTests();

    // Writes the full path (at most kMaxPath units) into out and answers 1; writes an
    // empty path and answers 0 for a user kind without a user or a path that does not
    // fit. Does nothing (0) when out or file is NULL.
    int BuildPath(int baseKind, int folderKind, const char16_t* file, char16_t* out);

    void SetUserId(uint32_t id);
    uint32_t GetUserId() const { return m_hasLogin ? m_login.userId : 0; }
    void SetUserName(const char16_t* name);
    const char16_t* GetUserName() const { return m_hasLogin ? m_login.userName : nullptr; }
    void SetPassword(const char* password);
    const char* GetPassword() const;
    void SetAccountStatus(const AccountStatus& status) { m_account = status; }
    void GetAccountStatus(AccountStatus* out) const { *out = m_account; }
    const char16_t* GetUserFolderName() const { return m_userFolder; }

    // 1 when the file opened (a record of the wrong size counts as an empty one).
    int LoadLogin(LoginRecord* out);
    // 1 written; 0 without a record, when the password is too long for the record or
    // the file cannot be written.
    int SaveLogin();

    // The private settings are loaded, reloaded, changed and saved under the lock: the
    // worker changes and saves them too. Fields the worker writes are read through a copy.
    PrivateSettings* GetPrivateSettings();
    int SavePrivateSettings();
    // Applies the change and saves the record, as one step under the lock; answers as
    // SavePrivateSettings.
    int ChangePrivateSettings(const std::function<void(PrivateSettings&)>& change);
    void CopyPrivateSettings(PrivateSettings* out);

private:
    DataFolders();
    DataFolders(const DataFolders&) = delete;
    DataFolders& operator=(const DataFolders&) = delete;

    LoginRecord& HeldLogin();
    void SetUserFolderFromId(uint32_t id);
    int PrivateFileExists();
    void LoadPrivateSettings();
    int BuildUnderLock(int baseKind, int folderKind, const char16_t* file, char16_t* out);
    int AddAndCreate(const char16_t* name);

    char16_t m_userFolder[kUserFolderUnits] = {};
    bool m_hasLogin = false;
    LoginRecord m_login;
    AccountStatus m_account;
    bool m_privateLoaded = false;
    PrivateSettings m_private;
    CriticalSection m_lock;
    KVPath m_path;
};
