// The updater's own texts, as the user sees them.
#pragma once

namespace renovix::texts {

inline constexpr char16_t kUnpackFailed[] = u"解压数据失败！";
inline constexpr char16_t kReadFailed[] = u"读取数据失败！";
inline constexpr char16_t kUpdateFailed[] = u"更新失败！";
// Shown after the target path when an old file could not be put back; its backup is kept
// and put back at the next run.
inline constexpr char16_t kRestoreFailed[] = u"恢复失败！";
inline constexpr char16_t kStartPrefix[] = u"启动";
inline constexpr char16_t kStartSuffix[] = u"失败!";

inline constexpr char16_t kPhaseUnpacking[] = u"正在解压文件...";
inline constexpr char16_t kPhaseUpdating[] = u"正在更新程序...";
inline constexpr char16_t kPhaseFinishing[] = u"完成更新...";
inline constexpr char16_t kPhaseRestoring[] = u"恢复更新...";
inline constexpr char16_t kPhaseDeleting[] = u"删除备份文件...";

// The status window's string table: its title (string 1) and class name (string 2).
inline constexpr char16_t kStatusTitle[] = u"Renovix";
inline constexpr char16_t kStatusClass[] = u"RenovixStatus";
inline constexpr char16_t kLogoMissing[] = u"icon\\logo.jpg no exist";
inline constexpr char16_t kLogoMissingCaption[] = u"Error";
inline constexpr char16_t kAboutText[] = u"Renovix\n程序更新";
inline constexpr char16_t kAboutCaption[] = u"关于";

// The reader's window title: its product name, so that a reader left running is found even
// without "update.txt".
inline constexpr char16_t kDefaultTitle[] = u"\u7fbd\u9605";
inline constexpr char16_t kDefaultExecutable[] = u"Quillora.exe";

}  // namespace renovix::texts
