// Start-up benchmark: the headless reader started in a private runtime folder (so that no
// other running reader is found and brought forward) and a copy of its program folder, timed
// from the start of the process to the line its first script step prints; that step runs
// once the first frame is drawn and nothing else waits. Prints min, median and max.
//
//   startup_bench PROGRAM_FOLDER [RUNS]     (e.g. build/release/out/pocketpc 21)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Milliseconds to the first line on the reader's standard output, or -1.
double RunOnce(const fs::path& program, const fs::path& runtime)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        setenv("QUILLORA_BACKEND", "headless", 1);
        setenv("QUILLORA_SCRIPT", "state first;quit", 1);
        setenv("QUILLORA_PROGRAM_DIR", program.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const std::string exe = (program / "Quillora.exe").string();
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char c;
    double ms = -1;
    while (read(out[0], &c, 1) == 1) {
        if (c == '\n') {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    while (read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !fs::exists(fs::path(argv[1]) / "Quillora.exe")) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM_FOLDER [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    char base[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(base))
        return 1;
    const fs::path program = fs::path(base) / "program";
    const fs::path runtime = fs::path(base) / "runtime";
    std::error_code ec;
    fs::copy(argv[1], program, fs::copy_options::recursive, ec);
    fs::create_directories(runtime, ec);
    fs::permissions(runtime, fs::perms::owner_all, ec);
    // The first start writes the program folder's settings; it is not counted.
    std::vector<double> ms;
    bool ok = RunOnce(program, runtime) > 0;
    for (int i = 0; ok && i < runs; ++i) {
        const double t = RunOnce(program, runtime);
        ok = t > 0;
        ms.push_back(t);
    }
    fs::remove_all(base, ec);
    if (!ok) {
        std::fprintf(stderr, "the reader did not start and print its first state\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("headless reader, start to first frame: min %.1f ms, median %.1f ms, max %.1f ms (%d runs)\n",
                ms.front(), ms[ms.size() / 2], ms.back(), runs);
    return 0;
}
