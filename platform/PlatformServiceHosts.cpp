/*
 * Reads the service host names from the environment. A value is kept only when it is a plain host
 * name; otherwise the built-in default is used.
 */
#include "PlatformServiceHosts.h"

#include "PlatformEnv.h"

namespace plat {

namespace {

bool IsPlainHostName(const std::string& name)
{
    // Example: "news.example-1.org" passes, but "a b", "host:80" or an empty value fall back.
    if (name.empty() || name.size() > ServiceHosts::kMaxHostLength)
        return false;
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

std::string ServiceHosts::Read(const char* variable, const char* fallback)
{
    std::string value;
    return ReadEnvSetting(variable, &value) && IsPlainHostName(value) ? value : std::string(fallback);
}

const char* ServiceHosts::ConnectionHost()
{
    // The static is initialised once, on the first call, so the environment is read once. The
    // pointer stays valid, and the text unchanged, for the rest of the run.
    static const std::string host = Read("QUILLORA_SERVICE_HOST", kDefaultConnectionHost);
    return host.c_str();
}

const char* ServiceHosts::RssHost()
{
    static const std::string host = Read("QUILLORA_RSS_HOST", kDefaultRssHost);
    return host.c_str();
}

}  // namespace plat
