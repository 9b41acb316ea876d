/*
 * Unpacks the shipped LZMA-compressed "Renovix.exe" beside itself as "Renovix.exe~", gives it the
 * shipped file's permissions plus execute, renames it over the original and starts it. Any failure
 * removes the partial file and returns kInstallUndo; only a decode failure also shows a message
 * box. Hooks reach the host through SetupHost, which prefers a host set by SetSetupHost.
 */
#include "InstallExtension.h"

#include <filesystem>

#include "DecodeLzmaFile.h"
#include "PlatformUpdaterHost.h"
#include "UpdateWindow.h"
#include "platform/PlatformText.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

constexpr char16_t kDecodeFailed[] = u"文件解压缩失败！\n请尝试重新安装。";
constexpr char16_t kCaption[] = u"安装";

// Null means the platform's host; only SetSetupHost changes it.
renovix::UpdaterHost* g_host = nullptr;

bool ToHostFolder(const std::u16string& folder, fs::path& out)
{
    std::string utf8;
    // An embedded NUL would be cut off by c_str(), so such a folder is refused like an empty one
    // or a failed conversion.
    if (folder.empty() || folder.find(u'\0') != std::u16string::npos || !plat::Utf16ToUtf8(folder.c_str(), &utf8))
        return false;
    for (auto& c : utf8)
        if (c == '\\')
            c = '/';
    // Backslashes are turned into '/' first, so "C:\Apps\" becomes "C:/Apps/", and a trailing
    // separator still joins cleanly below.
    out = utf8;
    return true;
}

// The unpacked updater is a program: wherever the shipped file could be read it can be run.
fs::perms ProgramPermissions(const fs::path& shipped)
{
    std::error_code ec;
    fs::perms perms = fs::status(shipped, ec).permissions() & fs::perms::mask;
    if (ec)
        perms = fs::perms::owner_read | fs::perms::owner_write;
    // Each class that can read also gets execute: 0644 becomes 0755.
    if ((perms & fs::perms::owner_read) != fs::perms::none) perms |= fs::perms::owner_exec;
    if ((perms & fs::perms::group_read) != fs::perms::none) perms |= fs::perms::group_exec;
    if ((perms & fs::perms::others_read) != fs::perms::none) perms |= fs::perms::others_exec;
    return perms;
}

// The decoded file takes the shipped file's place in one rename, so the folder holds
// either the compressed updater or the whole decoded one, never neither.
bool ReplaceShipped(const fs::path& shipped, const fs::path& decoded)
{
    std::error_code ec;
    fs::permissions(decoded, ProgramPermissions(shipped), fs::perm_options::replace, ec);
    if (!ec)
        fs::rename(decoded, shipped, ec);
    return !ec;
}

}  // namespace

renovix::UpdaterHost& SetupHost()
{
    return g_host ? *g_host : renovix::PlatformUpdaterHost::Instance();
}

void SetSetupHost(renovix::UpdaterHost* host)
{
    g_host = host;
}

int RunInstallExit(renovix::WindowHandle parent, const std::u16string& installFolder, renovix::UpdaterHost& host)
{
    fs::path folder;
    if (!ToHostFolder(installFolder, folder))
        return kInstallUndo;
    const fs::path shipped = folder / "Renovix.exe";
    const fs::path decoded = folder / "Renovix.exe~";
    std::error_code ec;
    // A failed decode may leave a partial "~" file behind, so it is removed; the removal's own
    // error is ignored.
    if (!renovix::DecodeLzmaFile(shipped, decoded, nullptr)) {
        fs::remove(decoded, ec);
        host.ShowMessageBox(parent, renovix::kStyleOk, kDecodeFailed, kCaption);
        return kInstallUndo;
    }
    if (!ReplaceShipped(shipped, decoded)) {
        fs::remove(decoded, ec);
        return kInstallUndo;
    }
    // Whether the start succeeds is not checked: kInstallDone is returned either way.
    host.StartProgram(shipped);
    return kInstallDone;
}

}  // namespace setup
