/*
 * Parses the head of a client POST relayed by the carrier gateway and builds the head of the
 * reply. ParseRequestHead requires method POST and an X-Online-Host with a decimal port, reads
 * Host and an optional Content-Length, and on failure returns false with a short reason in 'why'.
 * ReplyHead always announces a binary body with keep-alive.
 */
#include "HttpMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace servicedouble {

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// At most nine digits keeps the value below 10^9, so strtoul cannot overflow even a 32-bit
// unsigned long before the range check.
bool ParseDecimal(const std::string& text, unsigned long max, unsigned long& out)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    out = std::strtoul(text.c_str(), nullptr, 10);
    return out <= max;
}

// Statuses not listed get the generic phrase "Error".
const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

} // namespace

std::optional<std::string> HttpMessage::HeaderValue(const std::string& head, const std::string& name)
{
    const std::string wanted = Lower(name) + ":";
    // Scanning starts after the first CRLF, so the request line is never taken for a header.
    size_t lineStart = head.find("\r\n");
    while (lineStart != std::string::npos) {
        lineStart += 2;
        size_t lineEnd = head.find("\r\n", lineStart);
        // A last line without a closing CRLF is not examined.
        if (lineEnd == std::string::npos)
            break;
        std::string line = head.substr(lineStart, lineEnd - lineStart);
        // The name is matched as a prefix including the colon, so "Host" does not match
        // "X-Online-Host:"; the first matching line wins.
        if (Lower(line.substr(0, wanted.size())) == wanted) {
            std::string value = line.substr(wanted.size());
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            return value;
        }
        lineStart = lineEnd;
    }
    return std::nullopt;
}

bool HttpMessage::ParseRequestHead(const std::string& head, GatewayRequestHead& out, std::string& why)
{
    out.method = head.substr(0, head.find(' '));
    if (out.method != "POST") {
        why = "method " + out.method;
        return false;
    }
    out.host = HeaderValue(head, "Host").value_or("");
    auto host = HeaderValue(head, "X-Online-Host");
    if (!host) {
        why = "no X-Online-Host";
        return false;
    }
    size_t colon = host->rfind(':');
    unsigned long port = 0;
    if (colon == std::string::npos || !ParseDecimal(host->substr(colon + 1), 65535, port)) {
        why = "X-Online-Host without a port: " + *host;
        return false;
    }
    out.onlineHost = host->substr(0, colon);
    out.onlinePort = uint16_t(port);
    // Without the header, contentLength stays empty rather than 0.
    if (auto length = HeaderValue(head, "Content-Length")) {
        unsigned long value = 0;
        if (!ParseDecimal(*length, 1000000000, value)) {
            why = "bad Content-Length: " + *length;
            return false;
        }
        out.contentLength = value;
    }
    return true;
}

std::string HttpMessage::ReplyHead(int status, size_t contentLength)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status)
        + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(contentLength)
        + "\r\nConnection: Keep-Alive\r\n\r\n";
}

} // namespace servicedouble
