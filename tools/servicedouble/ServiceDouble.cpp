/*
 * Runs the double's servers: Start opens one loopback listener per server kind, and each accepted
 * socket gets a Connection served on its own thread. Gateway connections unwrap HTTP POST bodies,
 * web connections go to the web server, and the rest read framed packets directly. Both packet
 * paths meet in Exchange, which decodes under the model lock, answers through a hook or the
 * default script, logs the request and writes the shaped replies. m_modelLock guards the model and
 * hooks; m_connLock guards the connection list, each connection's open flag and m_stopping.
 */
#include "ServiceDouble.h"

#include "DefaultScript.h"
#include "HttpMessage.h"
#include "ReplyShaper.h"
#include "RequestDecoder.h"
#include "SampleData.h"
#include "SocketIo.h"
#include "WebSample.h"

#include <chrono>
#include <thread>

namespace servicedouble {

namespace {

// The largest packet a gateway body may carry: a full header plus the largest body that header
// allows.
constexpr size_t kMaxPacket = PacketHeader::kSize + PacketHeader::kMaxBodyLength;
// Bounds the HTTP head read from a gateway connection, so a head that never ends with a blank line
// stops growing at this size.
constexpr size_t kMaxHttpHead = 4096;
constexpr const char* kLoopback = "127.0.0.1";

// Joins each fault's description with commas, e.g. two faults give "A,B"; no faults give an empty
// string.
std::string JoinFaults(const Faults& faults)
{
    std::string text;
    for (const Misbehaviour& m : faults) {
        if (!text.empty())
            text += ',';
        text += m.Describe();
    }
    return text;
}

} // namespace

// One accepted socket and its serving thread, shared between m_connections and the thread itself,
// so it lives until both let go of it.
struct ServiceDouble::Connection {
    int fd;
    uint64_t id;
    ServerKind kind;
    Faults faults; // for every request on this connection
    std::thread thread;
    bool open = true; // guarded by m_connLock
};

ServiceDouble::ServiceDouble(bool withSample)
{
    if (withSample) {
        SampleData::Fill(m_model);
        WebSample::Fill(m_web);
    }
}

ServiceDouble::~ServiceDouble()
{
    Stop();
}

bool ServiceDouble::Start(const DoublePorts& ports)
{
    const std::pair<ServerKind, uint16_t> wanted[] = {{ServerKind::Login, ports.login},
                                                      {ServerKind::List, ports.list},
                                                      {ServerKind::Content, ports.content},
                                                      {ServerKind::Gateway, ports.gateway},
                                                      {ServerKind::Web, ports.web}};
    // Cleared here so that a double stopped earlier accepts connections again.
    m_stopping = false;
    for (const auto& [kind, port] : wanted) {
        auto listener = std::make_unique<Listener>();
        // kind is copied into the callback, which runs for every socket accepted on this port. If
        // any port fails to open, Stop closes the listeners already started, so Start leaves
        // either all five servers running or none.
        if (!listener->Start(port, [this, kind = kind](int fd) { Accept(fd, kind); })) {
            Stop();
            return false;
        }
        m_listeners[kind] = std::move(listener);
    }
    return true;
}

void ServiceDouble::Stop()
{
    // Listeners stop first so that no new Accept begins; one already inside Accept sees m_stopping
    // under the lock and closes its socket.
    for (auto& [kind, listener] : m_listeners)
        listener->Stop();
    m_listeners.clear();
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> guard(m_connLock);
        m_stopping = true;
        // Shutting down an open socket makes its thread's blocking read fail, so its serve loop
        // returns.
        for (auto& c : m_connections)
            if (c->open)
                SocketIo::ShutdownBoth(c->fd);
        connections.swap(m_connections);
    }
    // Joined outside m_connLock, because each Serve takes that lock before it ends and a join made
    // while holding the lock would never finish.
    for (auto& c : connections)
        if (c->thread.joinable())
            c->thread.join();
}

uint16_t ServiceDouble::Port(ServerKind kind) const
{
    auto it = m_listeners.find(kind);
    // 0 for a kind that is not started, and for every kind after Stop.
    return it == m_listeners.end() ? 0 : it->second->Port();
}

void ServiceDouble::SetHook(uint16_t code, Hook hook)
{
    std::lock_guard<std::mutex> guard(m_modelLock);
    m_hooks[code] = std::move(hook);
}

void ServiceDouble::ClearHooks()
{
    std::lock_guard<std::mutex> guard(m_modelLock);
    m_hooks.clear();
}

void ServiceDouble::Accept(int fd, ServerKind kind)
{
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    c->kind = kind;
    // Faults are taken from the plan once per accepted socket, before the lock, and apply to every
    // request on it.
    c->faults = m_plan.TakeForConnection(kind);
    SocketIo::SetNoDelay(fd);
    std::lock_guard<std::mutex> guard(m_connLock);
    if (m_stopping) {
        SocketIo::Close(fd);
        return;
    }
    // The id and the thread are set while m_connLock is held, so Stop never finds this connection
    // without its thread to join.
    c->id = m_nextConnection++;
    m_connections.push_back(c);
    c->thread = std::thread([this, c] { Serve(c); });
}

void ServiceDouble::Serve(std::shared_ptr<Connection> c)
{
    if (c->kind == ServerKind::Gateway)
        ServeGateway(*c);
    else if (c->kind == ServerKind::Web)
        m_web.Serve(c->fd, c->id);
    else
        ServeDirect(*c);
    // Closing and clearing open under the same lock means Stop never shuts down a descriptor
    // number that is already closed and may have been handed out again.
    std::lock_guard<std::mutex> guard(m_connLock);
    SocketIo::Close(c->fd);
    c->open = false;
}

void ServiceDouble::RecordRefusal(const Connection& c, RequestRecord record, const std::string& why)
{
    // Callers return right after this, so a refusal always ends the connection.
    record.connection = c.id;
    record.refused = true;
    record.error = why;
    m_log.Add(std::move(record));
}

void ServiceDouble::ServeDirect(Connection& c)
{
    for (;;) {
        // A request is a fixed-size header and then bodyLength bytes; the buffer is grown only
        // after the length has passed the check.
        std::vector<uint8_t> packet(PacketHeader::kSize);
        if (!SocketIo::ReadExact(c.fd, packet.data(), packet.size()))
            return; // the client hung up between requests
        RequestRecord record;
        record.server = c.kind;
        record.header = PacketHeader::Parse(packet.data());
        // An oversized length field ends the connection instead of allocating and reading that
        // many bytes.
        if (record.header.bodyLength > PacketHeader::kMaxBodyLength)
            return RecordRefusal(c, record, "body length field " + std::to_string(record.header.bodyLength));
        packet.resize(PacketHeader::kSize + record.header.bodyLength);
        if (!SocketIo::ReadExact(c.fd, packet.data() + PacketHeader::kSize, record.header.bodyLength))
            return RecordRefusal(c, record, "connection ended inside a packet");
        if (!Exchange(c, packet, record))
            return;
    }
}

std::optional<ServerKind> ServiceDouble::RouteGatewayTarget(uint16_t port) const
{
    // The double's own ports are tried first, then the real service's ports, so a client may name
    // either one. The gateway never routes to itself, and the web server is reached only through
    // its real port, e.g. 8085 gives Web.
    for (ServerKind kind : kPacketServers)
        if (port == Port(kind))
            return kind;
    auto kind = KindOfRealPort(port);
    if (kind && *kind != ServerKind::Gateway)
        return kind;
    return std::nullopt;
}

void ServiceDouble::ServeGateway(Connection& c)
{
    for (;;) {
        std::string head;
        if (!SocketIo::ReadHttpHead(c.fd, head, kMaxHttpHead)) {
            // A read that fails with nothing read is a client hanging up between requests and is
            // not logged; a partial or too-long head is logged.
            if (!head.empty())
                RecordRefusal(c, {}, "http: head incomplete or longer than " + std::to_string(kMaxHttpHead));
            return;
        }
        RequestRecord record;
        record.viaGateway = true;
        GatewayRequestHead http;
        std::string why;
        if (!HttpMessage::ParseRequestHead(head, http, why))
            return RecordRefusal(c, record, "http: " + why);
        record.onlineHost = http.onlineHost;
        record.onlinePort = http.onlinePort;
        auto target = RouteGatewayTarget(http.onlinePort);
        if (!target)
            return RecordRefusal(c, record, "http: no server behind port " + std::to_string(http.onlinePort));
        if (*target == ServerKind::Web) {
            // The web server answers from the head alone, and the loop then waits for the next
            // request on the same connection.
            if (!m_web.Answer(c.fd, head, true, c.id))
                return;
            continue;
        }
        record.server = *target;
        // The POST body is the whole packet, header included, so its length must be at least one
        // header and at most kMaxPacket.
        if (!http.contentLength || *http.contentLength < PacketHeader::kSize || *http.contentLength > kMaxPacket)
            return RecordRefusal(c, record, "http: missing or unusable Content-Length");
        std::vector<uint8_t> packet(*http.contentLength);
        if (!SocketIo::ReadExact(c.fd, packet.data(), packet.size()))
            return RecordRefusal(c, record, "connection ended inside a packet");
        if (!Exchange(c, packet, record))
            return;
    }
}

bool ServiceDouble::Exchange(Connection& c, const std::vector<uint8_t>& packet, RequestRecord record)
{
    record.connection = c.id;
    Replies replies;
    {
        std::lock_guard<std::mutex> guard(m_modelLock);
        // Decoding and answering both run under m_modelLock, so requests are answered one at a
        // time, apart from WithModel calls.
        RequestDecoder decoder([this](uint32_t userId) { return m_model.SessionKey(userId); });
        if (!decoder.Decode(packet, record.server, record)) {
            m_log.Add(std::move(record));
            return false;
        }
        auto hook = m_hooks.find(record.Code());
        // A hook set for the command code replaces the default script for that command.
        replies = hook != m_hooks.end() ? hook->second(record, m_model) : DefaultScript::Answer(record, m_model);
    }
    // The connection's faults come first, then the ones queued for this command code.
    Faults faults = c.faults;
    for (const Misbehaviour& m : m_plan.TakeForRequest(record.Code()))
        faults.push_back(m);
    record.faults = JoinFaults(faults);
    for (const Reply& r : replies)
        record.replyCodes.push_back(r.code);
    // The header is kept here because record is moved into the log below and BuildPackets still
    // needs it.
    const PacketHeader request = record.header;
    // Recorded before anything is written, so a test that has seen the reply finds its request.
    m_log.Add(std::move(record));

    // Close ends the connection with nothing written; Silence or an empty answer keeps it open
    // without writing.
    if (ReplyShaper::Has(faults, Fault::Close))
        return false;
    if (ReplyShaper::Has(faults, Fault::Silence) || replies.empty())
        return true;
    if (const auto delay = ReplyShaper::Find(faults, Fault::Delay))
        std::this_thread::sleep_for(std::chrono::milliseconds(*delay));
    const auto packets = ReplyShaper::BuildPackets(replies, request, faults);
    // Only the gateway's segments are built with the faults; direct connections send the packets
    // as they are.
    const auto segments = c.kind == ServerKind::Gateway ? ReplyShaper::GatewaySegments(packets, faults)
                                                        : ReplyShaper::DirectSegments(packets);
    return ReplyShaper::Write(c.fd, segments, faults);
}

std::string ServiceDouble::EndpointsValue(const EndpointNames& names) const
{
    uint32_t login, list, content;
    {
        // The addresses are copied under the lock, and the strings are built after it is released.
        std::lock_guard<std::mutex> guard(m_modelLock);
        login = m_model.loginServerAddress;
        list = m_model.listServerAddress;
        content = m_model.contentServerAddress;
    }
    std::vector<std::pair<std::string, ServerKind>> routes = {
        {DottedAddress(login), ServerKind::Login},
        {DottedAddress(list), ServerKind::List},
        {DottedAddress(content), ServerKind::Content},
        {names.gatewayHost, ServerKind::Gateway},
    };
    // Host names add extra routes to the login and web servers, and only when they are given.
    if (!names.loginHostName.empty())
        routes.emplace_back(names.loginHostName, ServerKind::Login);
    if (!names.rssHostName.empty())
        routes.emplace_back(names.rssHostName, ServerKind::Web);
    std::string value;
    for (const auto& [host, kind] : routes) {
        value += value.empty() ? "" : ",";
        value += host + ":" + std::to_string(RealPort(kind)) + "=" + kLoopback + ":" + std::to_string(Port(kind));
    }
    return value;
}

} // namespace servicedouble
