// Runs the service double on loopback with the sample user and magazine until
// it is killed, and prints what a reader needs to reach it.
#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace servicedouble;

namespace {

void PrintUsage()
{
    std::puts("usage: servicedouble [--login-port N] [--list-port N] [--content-port N] [--gateway-port N]\n"
              "                     [--web-port N] [--gateway-host HOST] [--login-host NAME] [--rss-host NAME]\n"
              "Ports default to ones the system picks. Runs until interrupted.");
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

bool ParseArguments(int argc, char** argv, DoublePorts& ports, EndpointNames& names)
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
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    DoublePorts ports;
    EndpointNames names;
    if (!ParseArguments(argc, argv, ports, names)) {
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
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    std::printf("servicedouble: stopped after %zu requests\n", service.Log().Count());
    return 0;
}
