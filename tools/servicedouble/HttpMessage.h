// The HTTP the carrier gateway speaks: the client's POST head, and the reply head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace servicedouble {

struct GatewayRequestHead {
    std::string method;
    std::string host;       // the "Host:" value, port included; empty when there is none
    std::string onlineHost; // host part of X-Online-Host
    uint16_t onlinePort = 0;
    std::optional<size_t> contentLength;
};

class HttpMessage {
public:
    // Header names are matched without regard to case, values with or without a leading space.
    static bool ParseRequestHead(const std::string& head, GatewayRequestHead& out, std::string& why);
    static std::string ReplyHead(int status, size_t contentLength);

private:
    static std::optional<std::string> HeaderValue(const std::string& head, const std::string& name);
};

} // namespace servicedouble
