// Runs the service double on loopback with the sample user and magazine (and any
// magazine files given) until it is killed, and prints what a reader needs to reach it.
#include "HomeCatalog.h"
#include "HomeWeb.h"
#include "servicedouble/CommandTable.h"
#include "servicedouble/MagazineFile.h"
#include "servicedouble/Misbehaviour.h"
#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace servicedouble;

namespace {

void PrintUsage()
{
    std::puts("usage: servicedouble [--login-port N] [--list-port N] [--content-port N] [--gateway-port N]\n"
              "                     [--web-port N] [--gateway-host HOST] [--login-host NAME] [--rss-host NAME]\n"
              "                     [--magazine ID=FILE.hmag ...] [--log FILE] [--fail CODE ...]\n"
              "                     [--web-status QUERY=STATUS ...] [--web-hangup COUNT] [--delay CODE=MS ...]\n"
              "                     [--page-delay MS] [--hangup-after-pages N]\n"
              "Ports default to ones the system picks. Each --magazine serves a magazine file under\n"
              "that id, listed in every catalog. --log writes the requests it saw to FILE when it stops\n"
              "(one line each: index, code in hex, command name, and the magazine and pages asked for).\n"
              "--fail answers every request of that command code (decimal or 0x..) with an error status.\n"
              "--web-status answers that web query with that HTTP status; --web-hangup hangs up on the\n"
              "next COUNT web requests (the log then also lists the web queries: \"web STATUS QUERY\").\n"
              "--delay answers every request of that command code MS milliseconds late (at most 10000).\n"
              "--page-delay holds every page reply back that long; --hangup-after-pages answers the\n"
              "first N page requests and closes the connection on every later one. Runs until\n"
              "interrupted.");
}

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

struct MagazineArgument {
    uint32_t id = 0;
    std::string path;
};

// "ID=PATH" with a magazine id of 1 or more.
bool ParseMagazine(const char* text, std::vector<MagazineArgument>& magazines)
{
    const char* eq = std::strchr(text, '=');
    if (!eq || eq == text || !eq[1])
        return false;
    char* end = nullptr;
    const unsigned long id = std::strtoul(text, &end, 10);
    if (end != eq || id == 0 || id > 0xFFFFFFFFul)
        return false;
    magazines.push_back({uint32_t(id), eq + 1});
    return true;
}

struct Extras {
    std::string logPath;
    std::vector<uint16_t> failing;
    std::vector<std::pair<uint16_t, uint32_t>> delayed;
    std::vector<std::pair<std::string, int>> webStatus;
    int webHangUps = 0;
    uint32_t pageDelayMs = 0;
    int hangupAfterPages = -1;
};

// "QUERY=STATUS" with an HTTP status of 100-599 (the query may hold '=': the last one counts).
bool ParseWebStatus(const char* text, Extras& extras)
{
    const char* eq = std::strrchr(text, '=');
    if (!eq || eq == text)
        return false;
    char* end = nullptr;
    const long status = std::strtol(eq + 1, &end, 10);
    if (!eq[1] || *end || status < 100 || status > 599)
        return false;
    extras.webStatus.emplace_back(std::string(text, eq), int(status));
    return true;
}

bool ParseCount(const char* text, uint32_t& out)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || *end || value > 600000)
        return false;
    out = uint32_t(value);
    return true;
}

bool ParseArguments(int argc, char** argv, DoublePorts& ports, EndpointNames& names,
                    std::vector<MagazineArgument>& magazines, Extras& extras)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--login-port")
            ok = ParsePort(value, ports.login);
        else if (flag == "--list-port")
            ok = ParsePort(value, ports.list);
        else if (flag == "--content-port")
            ok = ParsePort(value, ports.content);
        else if (flag == "--gateway-port")
            ok = ParsePort(value, ports.gateway);
        else if (flag == "--web-port")
            ok = ParsePort(value, ports.web);
        else if (flag == "--gateway-host")
            names.gatewayHost = value;
        else if (flag == "--login-host")
            names.loginHostName = value;
        else if (flag == "--rss-host")
            names.rssHostName = value;
        else if (flag == "--web-hangup") {
            char* end = nullptr;
            const long count = std::strtol(value, &end, 10);
            ok = *value && !*end && count > 0 && count <= 1000;
            if (ok)
                extras.webHangUps = int(count);
        } else if (flag == "--page-delay")
            ok = ParseCount(value, extras.pageDelayMs);
        else if (flag == "--hangup-after-pages") {
            uint32_t n = 0;
            ok = ParseCount(value, n);
            extras.hangupAfterPages = int(n);
        } else if (flag == "--log")
            extras.logPath = value;
        else if (flag == "--fail") {
            char* end = nullptr;
            const unsigned long code = std::strtoul(value, &end, 0);
            ok = *value && !*end && code > 0 && code <= 0xFFFF;
            if (ok)
                extras.failing.push_back(uint16_t(code));
        } else if (flag == "--delay") {
            char* end = nullptr;
            const unsigned long code = std::strtoul(value, &end, 0);
            ok = end != value && *end == '=' && code > 0 && code <= 0xFFFF;
            if (ok) {
                const char* ms = end + 1;
                const unsigned long wait = std::strtoul(ms, &end, 10);
                ok = *ms && !*end && wait <= 10000;
                if (ok)
                    extras.delayed.emplace_back(uint16_t(code), uint32_t(wait));
            }
        } else if (flag == "--web-status")
            ok = ParseWebStatus(value, extras);
        else if (flag == "--magazine")
            ok = ParseMagazine(value, magazines);
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

// Loads every magazine file before anything listens, so a bad file ends the program at once.
bool OfferMagazines(ServiceDouble& service, const std::vector<MagazineArgument>& magazines)
{
    for (const MagazineArgument& a : magazines) {
        MagazineFile file;
        std::string error;
        if (!MagazineFile::Load(a.path, &file, &error)) {
            std::fprintf(stderr, "servicedouble: %s: %s\n", a.path.c_str(), error.c_str());
            return false;
        }
        service.WithModel([&](ServiceModel& m) {
            file.Offer(m, a.id);
            return 0;
        });
    }
    return true;
}

void WriteLog(ServiceDouble& service, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return;
    for (const RequestRecord& r : service.Log().Snapshot()) {
        const CommandLayout* layout = CommandTable::Find(r.Code());
        std::string magazine;
        if (r.fields.Has("magazineId"))
            magazine = " magazine=" + std::to_string(r.fields.Number("magazineId"));
        if (r.Code() == 0x8207)
            for (size_t i = 0; i < r.fields.Numbers("pages").size(); ++i)
                magazine += (i ? "," : " pages=") + std::to_string(r.fields.Numbers("pages")[i]);
        std::fprintf(f, "%zu 0x%04X %s%s%s\n", r.index, unsigned(r.Code()), layout ? layout->name : "?",
                     magazine.c_str(), r.refused ? " refused" : "");
    }
    for (const WebRequest& w : service.Web().Requests())
        std::fprintf(f, "web %d %s\n", w.status, w.query.c_str());
    std::fclose(f);
}

void PrintMagazines(const std::vector<MagazineArgument>& magazines)
{
    for (const MagazineArgument& a : magazines)
        std::printf("magazine %u from %s\n", a.id, a.path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    DoublePorts ports;
    EndpointNames names;
    std::vector<MagazineArgument> magazines;
    Extras extras;
    if (!ParseArguments(argc, argv, ports, names, magazines, extras)) {
        PrintUsage();
        return 2;
    }

    // Wait for the stop signals synchronously, so no handler runs amid the servers' threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServiceDouble service;
    if (!OfferMagazines(service, magazines))
        return 1;
    service.WithModel([](ServiceModel& m) {
        FillHomeCatalog(m);
        return 0;
    });
    FillHomeWeb(service.Web(), names.rssHostName);
    for (const auto& [query, status] : extras.webStatus)
        service.Web().SetPage(query, service.Web().PageBody(query), status);
    if (extras.webHangUps)
        service.Web().HangUpOnNext(extras.webHangUps);
    for (uint16_t code : extras.failing)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Status, 1}, 1000000, code);
    for (const auto& [code, wait] : extras.delayed)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Delay, wait}, 1000000, code);
    constexpr uint16_t kPages = 0x8207;
    if (extras.pageDelayMs)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Delay, extras.pageDelayMs}, 1000000, kPages);
    if (extras.hangupAfterPages >= 0)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Close}, 1000000, kPages, extras.hangupAfterPages);
    if (!service.Start(ports)) {
        std::fprintf(stderr, "servicedouble: cannot listen on the requested loopback ports\n");
        return 1;
    }
    const uint32_t loginAddress = service.WithModel([](ServiceModel& m) { return m.loginServerAddress; });
    std::printf("login   127.0.0.1:%u\nlist    127.0.0.1:%u\ncontent 127.0.0.1:%u\ngateway 127.0.0.1:%u\nweb     127.0.0.1:%u\n",
                service.Port(ServerKind::Login), service.Port(ServerKind::List), service.Port(ServerKind::Content),
                service.Port(ServerKind::Gateway), service.Port(ServerKind::Web));
    std::printf("QUILLORA_ENDPOINTS=%s\n", service.EndpointsValue(names).c_str());
    std::printf("QUILLORA_GATEWAY=%s\n", names.gatewayHost.c_str());
    std::printf("ipconfig.ini line: CONIP: %s\n", DottedAddress(loginAddress).c_str());
    std::printf("sample user %u, password \"%s\", magazine %u\n", SampleData::kUserId, SampleData::kPassword,
                SampleData::kMagazineId);
    PrintMagazines(magazines);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    if (!extras.logPath.empty())
        WriteLog(service, extras.logPath);
    std::printf("servicedouble: stopped after %zu requests\n", service.Log().Count());
    return 0;
}
