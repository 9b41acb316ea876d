/*
 * Wraps the host file system with the test hooks named by the environment. Each change that goes
 * through passes its result to Stepped, which counts down to the kill. Move first fails for the
 * busy file without counting a step, and WriteFile halves its output when it is the fatal step.
 */
#include "FaultHookFileSystem.h"

#include <csignal>
#include <cstdlib>

#include "UpdateContainer.h"
#include "platform/PlatformEnv.h"

namespace fs = std::filesystem;

namespace renovix {

namespace {

// Only a whole positive decimal passes: "3" gives 3, while "", "0" and "3x" fail.
bool ReadCount(const std::string& text, unsigned long& out)
{
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out > 0;
}

}  // namespace

std::unique_ptr<UpdateFileSystem> FaultHookFileSystem::FromEnvironment(const fs::path& programFolder)
{
    auto hooks = std::make_unique<FaultHookFileSystem>();
    bool any = false;
    std::string value;
    if (plat::ReadEnvSetting("QUILLORA_UPDATER_KILL_AFTER", &value) && ReadCount(value, hooks->m_stepsLeft))
        any = true;
    if (plat::ReadEnvSetting("QUILLORA_UPDATER_BUSY", &value)) {
        // Splits at the last colon, so "a:b:2" names the file "a:b" with a count of 2.
        const auto colon = value.rfind(':');
        if (colon != std::string::npos && ReadCount(value.substr(colon + 1), hooks->m_busyCount)) {
            hooks->m_busyFile = programFolder / value.substr(0, colon);
            any = true;
        }
    }
    return any ? std::move(hooks) : nullptr;
}

bool FaultHookFileSystem::Stepped(bool result)
{
    // A count of 0 turns the hook off; the step that takes it from 1 to 0 has already happened
    // when SIGKILL is raised.
    if (m_stepsLeft > 0 && --m_stepsLeft == 0)
        std::raise(SIGKILL);
    return result;
}

bool FaultHookFileSystem::MakeFolder(const fs::path& path, fs::perms perms)
{
    return Stepped(UpdateFileSystem::MakeFolder(path, perms));
}

bool FaultHookFileSystem::Move(const fs::path& from, const fs::path& to)
{
    if (m_busyCount > 0 && from == m_busyFile) {
        --m_busyCount;
        return false;
    }
    return Stepped(UpdateFileSystem::Move(from, to));
}

bool FaultHookFileSystem::RemoveFile(const fs::path& path)
{
    return Stepped(UpdateFileSystem::RemoveFile(path));
}

bool FaultHookFileSystem::RemoveEmptyFolder(const fs::path& path)
{
    return Stepped(UpdateFileSystem::RemoveEmptyFolder(path));
}

bool FaultHookFileSystem::RemoveTree(const fs::path& path)
{
    return Stepped(UpdateFileSystem::RemoveTree(path));
}

bool FaultHookFileSystem::WriteFile(const fs::path& path, UpdateContainer& container, const ContainerEntry& entry,
                                    fs::perms perms)
{
    const bool written = UpdateFileSystem::WriteFile(path, container, entry, perms);
    if (IsKillStep()) {
        std::error_code ec;
        // An entry size of 1000 leaves a 500-byte file; a resize error is ignored.
        fs::resize_file(path, entry.size / 2, ec);
    }
    return Stepped(written);
}

}  // namespace renovix
