// The built reader against the service double program, as the run command starts them:
// a program folder with a stored login, the double with its request log, runs of a
// headless script whose state lines, frames and exit status the tests read.
#pragma once

#include "ReaderProcess.h"
#include "TempDir.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

// The host names the run command gives the reader and the double.
inline constexpr const char* kServiceHost = "service.quillora.invalid";
inline constexpr const char* kRssHost = "rss.quillora.invalid";

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How often `what` occurs in text (requests in the double's log, rows in a state line).
inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Pixels of the rectangle whose colour is (or, with `other`, is not) the given one.
inline int CountColour(const plat::Surface& s, int x0, int y0, int w, int h, plat::Color colour, bool other = false)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += (s.ColorAt(x, y) == colour) != other;
    return n;
}

// Waits for the list of tab 1: its categories, the magazine list and the prices after the covers.
inline const std::string kTab1Ready = "waitmsg 0x3011 30000;waitmsg 0x3011 30000;waitmsg 0x3011 30000";
// The RSS tab from the downloads tab (Left wraps to it), once its groups have come. The
// downloads tab asks for the system messages first: that answer comes before.
inline const std::string kRssReady = "waitmsg 0x301C 30000;key press Left;waitmsg 0x301C 30000;wait 10";
// Into the groups, across to the entries and open the first: the channel manager, its
// channel list and then its first channel's items.
inline const std::string kOpenChina =
    "key press Down;key press Right;key press Enter;waitmsg 0x301C 30000;waitmsg 0x301C 30000;wait 10";
// From the first channel's items into its long article, once the article, its two pictures
// and the failure of its missing one have come.
inline const std::string kOpenLongArticle = "key press Right;key press Enter;waitmsg 0x301C 30000;waitmsg 0x301C 30000;"
                                            "waitmsg 0x3001 30000;waitmsg 0x301C 30000;wait 10";

struct ReaderRun {
    int status = -1;
    long peakKb = 0;  // the most memory the reader held
    std::map<std::string, std::string> states;  // label -> state line
    std::string errors;
};

class HomeRunFixture : public ReaderFolderTest {
protected:
    void SetUp() override
    {
        // "CONIP: 127.0.8.2\r\n" in UTF-16LE, as the run command writes it.
        std::string conip;
        for (char c : std::string("CONIP: 127.0.8.2\r\n"))
            conip += std::string{c, '\0'};
        std::ofstream(m_prog / "icon" / "ipconfig.ini", std::ios::binary) << conip;
        ReaderProcess login({}, {m_prog.string(), "10001", "reader", "secret"}, QUILLORA_MAKELOGIN,
                            (m_dir.Path() / "makelogin.out").string());
        ASSERT_EQ(login.Wait(kBusyMachineSeconds), 0);
    }

    void TearDown() override
    {
        StopDouble();
        ReaderFolderTest::TearDown();
    }

    void StartDouble(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--login-host", kServiceHost, "--rss-host", kRssHost,
                                      "--log", (m_dir.Path() / "requests.log").string()};
        const std::string samples = QUILLORA_SAMPLE_MAGAZINES;
        args.insert(args.end(), {"--magazine", "5001=" + samples + "/spring.hmag", "--magazine",
                                 "5002=" + samples + "/partial.hmag"});
        if (!m_paid.empty())
            args.insert(args.end(), {"--paid", m_paid});
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path out = m_dir.Path() / "double.out";
        m_double = std::make_unique<ReaderProcess>(std::vector<std::string>{}, args, QUILLORA_SERVICEDOUBLE,
                                                   out.string());
        ASSERT_TRUE(m_double->Started());
        // A double started again listens on other ports.
        m_endpoints.clear();
        m_gateway.clear();
        // The double prints its ports once it listens; the deadline only ends a double that
        // never does, on however busy a machine.
        const auto until = Clock::now() + std::chrono::seconds(kBusyMachineSeconds);
        while (m_endpoints.empty() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::istringstream lines(ReadAll(out));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("QUILLORA_ENDPOINTS=", 0) == 0)
                    m_endpoints = line.substr(19);
                if (line.rfind("QUILLORA_GATEWAY=", 0) == 0)
                    m_gateway = line.substr(17);
            }
        }
        ASSERT_FALSE(m_endpoints.empty()) << ReadAll(out.string() + ".err");
    }

    // Further QUILLORA_ settings for every run.
    std::vector<std::string> m_extraSettings;

    // The issues the double's account starts with paid: the two issues served from files, so
    // that reading them asks nothing. A test of the charge itself clears it.
    std::string m_paid = "5001,5002";

    // Forgets what earlier runs fetched (lists, covers, pictures, feeds, messages), so that a
    // further run fetches them anew and the script's waits for their arrival are met.
    void ForgetFetched()
    {
        for (const char* fetched : {"save/list", "save/cover", "save/pic", "rss", "system/sysmsg"})
            fs::remove_all(m_prog / fetched);
    }

    void StopDouble()
    {
        if (m_double)
            m_double->Stop(5);
        m_double.reset();
    }

    // Only a hung reader reaches this cap: on a busy machine a run takes many times its
    // usual time, and the script's own steps wait on events.
    static constexpr int kBusyMachineSeconds = 120;

    // What a headless run of the script needs to reach the double (or, without one, a
    // loopback port where nothing listens).
    std::vector<std::string> RunSettings(const std::string& script) const
    {
        std::vector<std::string> settings = HeadlessSettings(script);
        settings.insert(
            settings.end(),
            {std::string("QUILLORA_SERVICE_HOST=") + kServiceHost, std::string("QUILLORA_RSS_HOST=") + kRssHost,
             // Without the double every connection ends at a loopback port where nothing listens.
             "QUILLORA_ENDPOINTS=" + (m_endpoints.empty() ? std::string("127.0.8.2:8082=127.0.0.1:9,"
                                                                        "127.0.8.3:8083=127.0.0.1:9,"
                                                                        "service.quillora.invalid:8082=127.0.0.1:9,"
                                                                        "rss.quillora.invalid:8085=127.0.0.1:9")
                                                          : m_endpoints),
             "QUILLORA_GATEWAY=" + (m_gateway.empty() ? std::string("127.0.0.1") : m_gateway)});
        settings.insert(settings.end(), m_extraSettings.begin(), m_extraSettings.end());
        return settings;
    }

    // Runs the reader with the script (steps separated by ';').
    ReaderRun RunReader(const std::string& script, int seconds = kBusyMachineSeconds, const char* program = QUILLORA_READER,
                        const std::vector<std::string>& arguments = {})
    {
        const std::vector<std::string> settings = RunSettings(script);
        const fs::path out = m_dir.Path() / "reader.out";
        ReaderRun run;
        {
            ReaderProcess reader(settings, arguments, program, out.string());
            run.status = reader.Wait(std::max(seconds, kBusyMachineSeconds));
            run.peakKb = reader.PeakKb();
        }
        run.errors = ReadAll(out.string() + ".err");
        std::istringstream lines(ReadAll(out));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("state ", 0) != 0)
                continue;
            const size_t colon = line.find(": ");
            run.states[line.substr(6, colon - 6)] = line.substr(colon + 2);
        }
        return run;
    }

    // The value of "key=" in a state line ("" when missing).
    static std::string Field(const std::string& line, const std::string& key)
    {
        const std::string state = " " + line;
        const size_t at = state.find(" " + key + "=");
        if (at == std::string::npos)
            return "";
        const size_t from = at + key.size() + 2;
        return state.substr(from, state.find(' ', from) - from);
    }

    // Expects each key's value in a state line.
    static void ExpectFields(const std::string& line,
                             std::initializer_list<std::pair<const char*, std::string>> fields)
    {
        for (const auto& [key, value] : fields)
            EXPECT_EQ(Field(line, key), value) << key << " in: " << line;
    }

    std::string RequestLog()
    {
        StopDouble();
        return ReadAll(m_dir.Path() / "requests.log");
    }

    // The text of a state line between "key=" and the next key (titles hold spaces).
    static std::string Between(const std::string& line, const std::string& key, const std::string& next)
    {
        const size_t from = line.find(" " + key + "=");
        if (from == std::string::npos)
            return "";
        const size_t start = from + key.size() + 2;
        const size_t end = line.find(" " + next + "=", start);
        return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    std::unique_ptr<ReaderProcess> m_double;
    std::string m_endpoints;
    std::string m_gateway;
};

}  // namespace e2e
