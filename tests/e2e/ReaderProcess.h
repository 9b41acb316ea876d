// The built reader started as its own process with an environment of the test's choosing,
// for the process-level runs.
#pragma once

#include "TempDir.h"
#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A reader process with its own environment; killed if the test leaves it running. With
// an output file its standard output goes there and its error output beside it (".err").
class ReaderProcess {
public:
    ReaderProcess(const std::vector<std::string>& settings, const std::vector<std::string>& arguments = {},
                  std::string program = QUILLORA_READER, const std::string& output = "")
    {
        std::vector<std::string> env;
        // A variable the settings give is theirs alone: the first of two would be the one read.
        auto given = [&](const char* e) {
            for (const std::string& s : settings)
                if (const size_t equals = s.find('=');
                    equals != std::string::npos && std::strncmp(e, s.c_str(), equals + 1) == 0)
                    return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QUILLORA_", 9) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && !given(*e))
                env.push_back(*e);
        env.insert(env.end(), settings.begin(), settings.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const std::string errors = output + ".err";
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ReaderProcess()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    // Sends the process a signal; false once it has ended.
    bool Signal(int signal) { return m_pid > 0 && !m_done && kill(m_pid, signal) == 0; }
    // Asks the process to end (SIGTERM) and waits for it, at most seconds.
    int Stop(int seconds)
    {
        if (m_pid <= 0 || m_done)
            return -1;
        kill(m_pid, SIGTERM);
        return Wait(seconds);
    }
    // The exit code, or -1 when it did not end within the time.
    int Wait(int seconds)
    {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            int status = 0;
            rusage usage{};
            if (wait4(m_pid, &status, WNOHANG, &usage) == m_pid) {
                m_done = true;
                m_peakKb = usage.ru_maxrss;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // The most memory the process held (resident, in KB), once it has ended.
    long PeakKb() const { return m_peakKb; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    long m_peakKb = 0;
};

// A program folder with the built "icon" folder, a folder for frames and a private
// runtime folder, so that the reader finds no other reader on the machine.
struct ReaderFolders {
    explicit ReaderFolders(const fs::path& root)
        : prog(root / "prog"), frames(root / "frames"), runtime(root / "rt")
    {
        fs::create_directories(prog);
        fs::create_directories(runtime);
        fs::copy(QUILLORA_ICON_DATA_DIR, prog / "icon", fs::copy_options::recursive);
    }
    fs::path prog, frames, runtime;
};

// Gives prog the icon folder the program's own install has: the reduced reader's holds the
// pictures that fill its smaller screen, and drawn with the others its screens are not what a
// person sees.
inline void UseIconsOf(const fs::path& prog, const std::string& program)
{
    const bool reduced = program == QUILLORA_READER_REDUCED;
    fs::remove_all(prog / "icon");
    fs::copy(reduced ? QUILLORA_REDUCED_ICON_DATA_DIR : QUILLORA_ICON_DATA_DIR, prog / "icon",
             fs::copy_options::recursive);
}

inline bool WaitForFile(const fs::path& file, int seconds)
{
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        // A frame is renamed into place whole, so one that is there can be read.
        std::error_code ec;
        if (fs::exists(file, ec) && fs::file_size(file, ec) > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The frame NAME that a script's "frame NAME" step wrote into the folder.
inline plat::Surface ReadFrame(const fs::path& frames, const std::string& name)
{
    plat::Surface s;
    EXPECT_TRUE(plat::ImageCodec::DecodeFile((frames / (name + ".png")).string(), &s)) << name;
    return s;
}

// A test with a program folder of its own (see ReaderFolders) in a fresh temporary folder,
// and the settings every headless run of a script starts from.
class ReaderFolderTest : public ::testing::Test {
protected:
    // Where QUILLORA_KEEP_FRAMES names a folder, the frames the test's runs wrote are copied
    // there, named after the test, for a person to look at.
    void TearDown() override
    {
        const char* keep = std::getenv("QUILLORA_KEEP_FRAMES");
        std::error_code ec;
        if (!keep || !*keep || !fs::is_directory(m_frames, ec))
            return;
        fs::create_directories(keep, ec);
        // A test of a table of builds is named "Name/build": one file name all the same.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        for (const auto& e : fs::directory_iterator(m_frames, ec))
            fs::copy_file(e.path(), fs::path(keep) / (test + "-" + e.path().filename().string()),
                          fs::copy_options::overwrite_existing, ec);
    }

    std::vector<std::string> HeadlessSettings(const std::string& script) const
    {
        return {"QUILLORA_BACKEND=headless", "QUILLORA_PROGRAM_DIR=" + m_prog.string(),
                "QUILLORA_FRAMES=" + m_frames.string(), "QUILLORA_SCRIPT=" + script,
                "XDG_RUNTIME_DIR=" + m_runtime.string()};
    }

    plat::Surface Frame(const std::string& name) { return ReadFrame(m_frames, name); }

    TempDir m_dir;
    const ReaderFolders m_folders{m_dir.Path()};
    const fs::path& m_prog = m_folders.prog;
    const fs::path& m_frames = m_folders.frames;
    const fs::path& m_runtime = m_folders.runtime;
};

}  // namespace e2e
