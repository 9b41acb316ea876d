// Host names of the magazine service: where the reader logs in and where it fetches web
// content when it has no address for them. They belong to a deployment, so they are
// settings (QUILLORA_SERVICE_HOST, QUILLORA_RSS_HOST), read once at start. The built-in
// names lie under ".invalid", which never resolves: a reader nobody configured sends a
// user's login nowhere rather than to whoever happens to own a real-looking name.
#pragma once

#include <string>

namespace plat {

class ServiceHosts {
public:
    static constexpr const char* kDefaultConnectionHost = "service.quillora.invalid";
    static constexpr const char* kDefaultRssHost = "rss.quillora.invalid";
    static constexpr size_t kMaxHostLength = 64;

    // The values of this run (the environment's, or the defaults); the same text for the
    // whole run.
    static const char* ConnectionHost();
    static const char* RssHost();

    // The host name the variable holds, or fallback when it is unset or not a plain host
    // name (letters, digits, '-' and '.', at most kMaxHostLength characters): the name
    // goes into request heads, where anything else could break them.
    static std::string Read(const char* variable, const char* fallback);
};

}  // namespace plat
