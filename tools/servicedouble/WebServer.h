// The RSS and web server behind port 8085: it answers each HTTP POST, reached directly or
// forwarded by the gateway, with the scripted reply of its body (the query text) and
// records every request. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace servicedouble {

struct WebRequest {
    uint64_t connection = 0;
    bool viaGateway = false;
    std::string host;       // from "Host:", port included
    std::string onlineHost; // from X-Online-Host
    uint16_t onlinePort = 0;
    std::string query;      // the POST body
    int status = 0;         // what was answered; 0 when nothing was
    std::string error;      // why the request was refused, when it was
};

class WebServer {
public:
    // The reply to a query: the body with a status (200, or an HTTP error).
    void SetPage(const std::string& query, const std::vector<uint8_t>& body, int status = 200);
    void SetPage(const std::string& query, const std::string& body, int status = 200);
    void ClearPages();
    // The body set for a query; empty when there is none.
    std::vector<uint8_t> PageBody(const std::string& query) const;
    // The next 'count' requests are read and answered by hanging up.
    void HangUpOnNext(int count = 1);
    // Every reply goes out that many milliseconds after its request was read.
    void DelayReplies(uint32_t ms);

    std::vector<WebRequest> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();

    // Serves a connection to port 8085 until the client hangs up.
    void Serve(int fd, uint64_t connection);
    // Reads the body of a request whose head has been read and answers it; false when the
    // connection is to end.
    bool Answer(int fd, const std::string& head, bool viaGateway, uint64_t connection);

private:
    struct Page {
        std::vector<uint8_t> body;
        int status = 200;
    };

    bool Refuse(WebRequest request, const std::string& why);
    void Record(const WebRequest& request);

    mutable std::mutex m_lock;
    std::map<std::string, Page> m_pages;
    std::vector<WebRequest> m_requests;
    int m_hangUps = 0;
    uint32_t m_delayMs = 0;
};

} // namespace servicedouble
