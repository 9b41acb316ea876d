/*
 * Spawns programs with posix_spawn and reaps them by polling waitpid every 2 ms against a
 * steady-clock deadline. Environment builds the variable list that Start passes on. Run is Start
 * followed by Wait, and Wait kills and reaps a child that outlives its timeout. BecomeSubreaper
 * must be called before children start detached descendants, so that WaitForAll can count those
 * orphans as they end.
 */
#include "ChildProcesses.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The pointers point into texts, so texts must outlive them and must not be resized. The trailing
// null ends the argv or envp array that posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& t : texts)
        out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ChildProcesses::BecomeSubreaper()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<std::string> ChildProcesses::Environment(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('='));
        // A variable named in changes is dropped here whatever its value, and only non-empty
        // values are added back below; for example, {"HOME", ""} leaves HOME out entirely.
        if (!changes.count(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (!value.empty())
            env.push_back(name + "=" + value);
    return env;
}

pid_t ChildProcesses::Start(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& env, const std::string& errorsFile)
{
    std::vector<std::string> argTexts{program};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = env;
    auto argv = Pointers(argTexts);
    auto envp = Pointers(envTexts);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The error file is truncated on each start, so it holds only this run's output.
    if (!errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = -1;
    // A failed spawn gives -1, which Run turns into a default ChildResult with exited false.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

ChildResult ChildProcesses::Wait(pid_t pid, const std::string& errorsFile, int timeoutMs)
{
    ChildResult result;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            break;
        // Any waitpid error other than an interrupted call gives the default result.
        if (got < 0 && errno != EINTR)
            return result;
        if (Clock::now() > deadline) {
            // The blocking waitpid reaps the killed child. The result keeps exited false, and the
            // error file is not read.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.errors = "timed out\n";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!errorsFile.empty())
        result.errors += ReadAll(errorsFile);
    return result;
}

ChildResult ChildProcesses::Run(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& env, const std::string& errorsFile, int timeoutMs)
{
    const pid_t pid = Start(program, args, env, errorsFile);
    if (pid < 0)
        return ChildResult{};
    return Wait(pid, errorsFile, timeoutMs);
}

int ChildProcesses::WaitForAll(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int ended = 0;
    for (;;) {
        int status = 0;
        // Each child that ends, adopted orphans included, is counted once when reaped, and
        // continue collects every ended child before sleeping.
        const pid_t got = waitpid(-1, &status, WNOHANG);
        if (got > 0) {
            ++ended;
            continue;
        }
        // ECHILD means no child is left. A result of 0 means some are still running, so polling
        // goes on until the deadline.
        if (got < 0 && errno == ECHILD)
            return ended;
        if (Clock::now() > deadline)
            return ended;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
