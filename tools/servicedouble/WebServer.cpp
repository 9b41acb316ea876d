/*
 * Serves scripted replies over HTTP. Serve reads request heads from one connection and passes each
 * to Answer, which reads the POST body as the query, looks it up among the pages and writes a
 * reply head and body. All connections share the pages, the pending hang-up count, the reply delay
 * and the request log, all guarded by one mutex. A request is logged once Answer has it, with an
 * error text when it is refused. When Answer returns false, the connection ends.
 */
#include "WebServer.h"

#include "HttpMessage.h"
#include "SocketIo.h"

#include <chrono>
#include <thread>

namespace servicedouble {

namespace {

constexpr size_t kMaxHead = 4096;
// The client's plain body buffer: a longer query can only be a fault of the client.
constexpr size_t kMaxQuery = 1023;

// Body of the 404 reply sent for any query that has no page set.
const std::string kNotFound = "<error>no such page</error>";

} // namespace

void WebServer::SetPage(const std::string& query, const std::vector<uint8_t>& body, int status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pages[query] = Page{body, status};
}

void WebServer::SetPage(const std::string& query, const std::string& body, int status)
{
    SetPage(query, std::vector<uint8_t>(body.begin(), body.end()), status);
}

void WebServer::ClearPages()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pages.clear();
}

std::vector<uint8_t> WebServer::PageBody(const std::string& query) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto page = m_pages.find(query);
    // Returns a copy, so the caller keeps its bytes even if the page is replaced later.
    return page == m_pages.end() ? std::vector<uint8_t>() : page->second.body;
}

void WebServer::HangUpOnNext(int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hangUps = count;
}

void WebServer::DelayReplies(uint32_t ms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_delayMs = ms;
}

std::vector<WebRequest> WebServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

size_t WebServer::RequestCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests.size();
}

void WebServer::ClearRequests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
}

void WebServer::Record(const WebRequest& request)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(request);
}

// Takes the request by value so it can set the error on its own copy. It always returns false,
// which Answer passes on to end the connection.
bool WebServer::Refuse(WebRequest request, const std::string& why)
{
    request.error = why;
    Record(request);
    return false;
}

void WebServer::Serve(int fd, uint64_t connection)
{
    std::string head;
    // Each complete head is answered in turn on the same connection. The loop ends when no further
    // head is read or when Answer asks to close.
    while (SocketIo::ReadHttpHead(fd, head, kMaxHead)) {
        if (!Answer(fd, head, false, connection))
            return;
    }
    // A head left non-empty after the loop is taken as incomplete or too long, and it is logged as
    // a refusal with no query.
    if (!head.empty()) {
        WebRequest request;
        request.connection = connection;
        Refuse(request, "http: head incomplete or longer than " + std::to_string(kMaxHead));
    }
}

bool WebServer::Answer(int fd, const std::string& head, bool viaGateway, uint64_t connection)
{
    WebRequest request;
    request.connection = connection;
    request.viaGateway = viaGateway;
    GatewayRequestHead http;
    std::string why;
    if (!HttpMessage::ParseRequestHead(head, http, why))
        return Refuse(request, "http: " + why);
    request.host = http.host;
    request.onlineHost = http.onlineHost;
    request.onlinePort = http.onlinePort;
    // The body length must be 1 to kMaxQuery bytes: a missing or zero length is refused before
    // anything is read, and so is a length of 1024.
    if (!http.contentLength || *http.contentLength == 0 || *http.contentLength > kMaxQuery)
        return Refuse(request, "http: missing or unusable Content-Length");
    request.query.resize(*http.contentLength);
    if (!SocketIo::ReadExact(fd, reinterpret_cast<uint8_t*>(request.query.data()), request.query.size()))
        return Refuse(request, "connection ended inside a query");

    Page page{std::vector<uint8_t>(kNotFound.begin(), kNotFound.end()), 404};
    bool hangUp = false;
    uint32_t delayMs = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_pages.find(request.query);
        if (it != m_pages.end())
            page = it->second;
        // Only a request whose query was fully read can use up a hang-up. That request is logged
        // with an error and status 0.
        if (m_hangUps > 0) {
            --m_hangUps;
            hangUp = true;
        }
        delayMs = m_delayMs;
    }
    if (hangUp)
        return Refuse(request, "hung up on request");
    request.status = page.status;
    // Recorded before the reply goes out, so a test that has the reply finds its request.
    Record(request);
    if (delayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // The body is sent only if the head went out; a failure of either send ends the connection.
    const std::string replyHead = HttpMessage::ReplyHead(page.status, page.body.size());
    return SocketIo::SendAll(fd, reinterpret_cast<const uint8_t*>(replyHead.data()), replyHead.size()) &&
           SocketIo::SendAll(fd, page.body.data(), page.body.size());
}

} // namespace servicedouble
