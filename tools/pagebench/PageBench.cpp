// How long showing a page takes: every page of the sample magazines, and of a magazine with
// full-screen JPEG backgrounds and long texts, loaded, parsed and drawn into the 240x320 back
// buffer, many rounds; the median per page is printed.
//
//   page_bench [--rounds N] [--samples DIR] [--icon DIR]
#include "PageShow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// The defaults come from the QUILLORA_* macros supplied at build time.
struct Options {
    int rounds = 200;
    std::string samples = QUILLORA_SAMPLES_DIR;
    std::string icon = QUILLORA_ICON_DATA_DIR;
};

// Reads the arguments as option/value pairs. A trailing option without a value is ignored. A
// --rounds value below 1 or not a number becomes 1.
Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            o.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--samples"))
            o.samples = argv[i + 1];
        else if (!std::strcmp(argv[i], "--icon"))
            o.icon = argv[i + 1];
    }
    return o;
}

// For an even count this takes the upper middle value, e.g. {1,2,3,4} gives 3; an empty list gives
// 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    // The folder name includes the process id, so concurrent runs do not share a program folder.
    const std::string folder = std::filesystem::temp_directory_path() / ("page_bench." + std::to_string(getpid()));
    pageshow::PrepareProgramFolder(folder, options.icon);
    const std::string large = folder + "/large.hmag";
    if (!pageshow::WriteLargeMagazine(large)) {
        std::fprintf(stderr, "page_bench: cannot write %s\n", large.c_str());
        return 1;
    }
    const std::vector<std::string> magazines = {options.samples + "/spring.hmag", options.samples + "/partial.hmag",
                                                large};
    using Clock = std::chrono::steady_clock;
    int status = 0;
    double worst = 0;
    // Each magazine is timed in view 0 (pictures) and then in view 1 (text).
    for (uint32_t view = 0; view < 2; ++view)
    for (const std::string& path : magazines) {
        std::map<int32_t, std::vector<double>> times;
        for (int r = 0; r < options.rounds; ++r) {
            Clock::time_point start = Clock::now();
            // start is reset by the opened callback and again after each page, so a sample covers
            // one page's load, parse and draw. It excludes the opening and the bookkeeping done in
            // the callback.
            const int32_t shown = pageshow::ShowEveryPage(path, view, [&](int32_t index, const plat::Surface&) {
                const Clock::time_point now = Clock::now();
                times[index].push_back(std::chrono::duration<double, std::milli>(now - start).count());
                start = Clock::now();
            }, [&] { start = Clock::now(); });
            // A magazine that does not open stops its own rounds and sets exit status 1; the other
            // magazines are still timed.
            if (shown < 0) {
                std::fprintf(stderr, "page_bench: %s does not open\n", path.c_str());
                status = 1;
                break;
            }
        }
        for (const auto& [index, samples] : times) {
            const double median = Median(samples);
            // worst is the largest per-page median across all magazines and both views.
            worst = std::max(worst, median);
            std::printf("%-14s %s view  page %2d  median %.3f ms\n", std::filesystem::path(path).filename().c_str(),
                        view ? "text   " : "picture", index, median);
        }
    }
    std::printf("slowest page median %.3f ms\n", worst);
    std::filesystem::remove_all(folder);
    return status;
}
