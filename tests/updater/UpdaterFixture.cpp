/*
 * Drives the updater in-process. ScriptedWindow logs each status call and answers message boxes
 * from a queue. FaultyFileSystem wraps UpdateFileSystem and makes chosen operations fail.
 * ProgramFolderTest hands both to an UpdateJob built over a temporary program folder. A test puts
 * files and a package in place and calls Apply. It then compares Snapshot results, file text or
 * the window's log and messages.
 */
#include "UpdaterFixture.h"


namespace fs = std::filesystem;

namespace updater_test {

// Copies characters byte for byte without conversion, so a UTF-8 literal stays UTF-8.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Logs the style so tests can tell which kind of box appeared, and keeps the text for exact
// comparison.
int ScriptedWindow::ShowMessage(uint32_t style, const std::u16string& text)
{
    log.push_back("message " + std::to_string(style));
    messages.push_back(text);
    // With the script used up, only the low four style bits are compared. If they equal
    // kStyleAbortRetryIgnore the answer is abort; any other box gets OK.
    if (answers.empty())
        return (style & 0x0F) == renovix::kStyleAbortRetryIgnore ? renovix::kAnswerAbort : renovix::kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedWindow::Complete()
{
    log.push_back("complete");
    if (onComplete)
        onComplete();
}

// Drops per-file lines and collapses repeated "restoring" lines only. For example, {replacing 3,
// file 0, restoring, restoring, file 1, restoring, cleanup} gives {replacing 3, restoring,
// cleanup}. Because file lines are skipped, they do not break the folding. Other repeated lines,
// such as two identical message lines, are kept.
std::vector<std::string> ScriptedWindow::Phases() const
{
    std::vector<std::string> phases;
    for (const auto& line : log)
        if (line.rfind("file ", 0) != 0 && (phases.empty() || phases.back() != line || line != "restoring"))
            phases.push_back(line);
    return phases;
}

// Asks the predicate first and reaches the real operation only when it does not fail. A faulted
// folder creation, move or removal therefore touches nothing on disk.
bool FaultyFileSystem::MakeFolder(const fs::path& path, fs::perms perms)
{
    return !Fails("mkdir", path) && UpdateFileSystem::MakeFolder(path, perms);
}

bool FaultyFileSystem::Move(const fs::path& from, const fs::path& to)
{
    return !Fails("move", from) && UpdateFileSystem::Move(from, to);
}

bool FaultyFileSystem::RemoveFile(const fs::path& path)
{
    return !Fails("remove", path) && UpdateFileSystem::RemoveFile(path);
}

// A failed write leaves what was written so far, as a full disk does.
bool FaultyFileSystem::WriteFile(const fs::path& path, renovix::UpdateContainer& container,
                                 const renovix::ContainerEntry& entry, fs::perms perms)
{
    // The real write runs before the fault check so there is content to cut. The file is then
    // truncated to entry.size / 2, so 40003 bytes becomes 20001. The real write's result is
    // discarded.
    const bool written = UpdateFileSystem::WriteFile(path, container, entry, perms);
    if (!Fails("write", path))
        return written;
    fs::resize_file(path, entry.size / 2);
    return false;
}

// m_job is built from m_dir's path, which relies on m_dir being declared before m_job in the
// class. The install folder is created here because packages are placed in it.
ProgramFolderTest::ProgramFolderTest() : m_job(m_dir.Path())
{
    m_job.SetWindow(&m_window);
    m_job.SetFileSystem(&m_files);
    fs::create_directories(Root() / "install");
}

// perm_options::replace sets the bits exactly. The default owner read/write therefore drops any
// group or other bits the umask left.
void ProgramFolderTest::Put(const std::string& relative, const std::string& text, fs::perms perms)
{
    m_dir.WriteText(relative, text);
    fs::permissions(Root() / relative, perms, fs::perm_options::replace);
}

std::string ProgramFolderTest::Text(const std::string& relative) const
{
    const auto bytes = m_dir.Read(relative);
    return std::string(bytes.begin(), bytes.end());
}

// Uses the error-code overload so a missing path gives false instead of throwing. Using
// symlink_status means a dangling link still counts as present.
bool ProgramFolderTest::Has(const std::string& relative) const
{
    std::error_code ec;
    return fs::symlink_status(Root() / relative, ec).type() != fs::file_type::not_found;
}

void ProgramFolderTest::PutPackage(const std::vector<uint8_t>& package)
{
    m_dir.Write("install/update.pkg", package);
}

// ASSERT_TRUE in a void helper returns only from this helper. The calling test keeps running with
// no package written, although the failure is recorded.
void ProgramFolderTest::PutPackage(const updatepkg::UpdatePackageBuilder& builder)
{
    std::vector<uint8_t> package;
    ASSERT_TRUE(builder.BuildPackage(package, {1, true}));
    PutPackage(package);
}

TreeSnapshot ProgramFolderTest::Snapshot() const
{
    TreeSnapshot tree;
    // Entries under install are skipped, and recursion into install is disabled, so the package
    // and backup never enter the snapshot. The prefix test also skips any other entry whose
    // relative path starts with "install".
    for (auto it = fs::recursive_directory_iterator(Root()); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = it->path().lexically_relative(Root()).string();
        if (relative.rfind("install", 0) == 0) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        const auto status = it->symlink_status();
        FileState state{"other", {}, status.permissions()};
        if (status.type() == fs::file_type::regular)
            state = {"file", m_dir.Read(relative), status.permissions()};
        else if (status.type() == fs::file_type::directory)
            state.kind = "folder";
        else if (status.type() == fs::file_type::symlink)
            state = {"link", Bytes(fs::read_symlink(it->path()).string()), fs::perms::unknown};
        tree[relative] = state;
    }
    return tree;
}

renovix::UpdateOutcome ProgramFolderTest::Apply()
{
    return renovix::ApplyUpdate(m_job);
}

}  // namespace updater_test
