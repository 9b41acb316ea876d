// Test double of the magazine service on loopback: the login, list and
// content servers, the web server and the carrier gateway, each on its own port. It records
// every request, answers from a service model (or a per-command hook), and
// misbehaves on request.
#pragma once

#include "Listener.h"
#include "MisbehaviourPlan.h"
#include "Reply.h"
#include "RequestLog.h"
#include "ServiceModel.h"
#include "WebServer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace servicedouble {

struct DoublePorts {
    uint16_t login = 0; // 0: the system picks
    uint16_t list = 0;
    uint16_t content = 0;
    uint16_t gateway = 0;
    uint16_t web = 0;
};

// Names under which the client reaches the servers, for the endpoint remap.
struct EndpointNames {
    std::string gatewayHost = "127.0.0.1";
    std::string loginHostName; // the connection host name, when the client resolves one
    std::string rssHostName;   // the RSS host name, when the client resolves one
};

class ServiceDouble {
public:
    using Hook = std::function<Replies(const RequestRecord&, ServiceModel&)>;

    explicit ServiceDouble(bool withSample = true);
    ~ServiceDouble();
    ServiceDouble(const ServiceDouble&) = delete;
    ServiceDouble& operator=(const ServiceDouble&) = delete;

    bool Start(const DoublePorts& ports = {});
    void Stop();
    uint16_t Port(ServerKind kind) const;

    RequestLog& Log() { return m_log; }
    MisbehaviourPlan& Plan() { return m_plan; }
    WebServer& Web() { return m_web; }

    // Replaces the default answer to one command code; the hook may call DefaultScript::Answer.
    // It runs with the model locked: it uses the model it is given, never WithModel.
    void SetHook(uint16_t code, Hook hook);
    void ClearHooks();

    // Runs 'f' on the model while no request is being answered.
    template <class F>
    auto WithModel(F&& f)
    {
        std::lock_guard<std::mutex> guard(m_modelLock);
        return f(m_model);
    }

    // "host:port=host:port,..." sending the service's real servers to this double.
    std::string EndpointsValue(const EndpointNames& names = {}) const;

private:
    struct Connection;

    void Accept(int fd, ServerKind kind);
    void Serve(std::shared_ptr<Connection> c);
    void ServeDirect(Connection& c);
    void ServeGateway(Connection& c);
    std::optional<ServerKind> RouteGatewayTarget(uint16_t port) const;
    // Decodes, records and answers one request packet; false when the connection is to end.
    bool Exchange(Connection& c, const std::vector<uint8_t>& packet, RequestRecord record);
    void RecordRefusal(const Connection& c, RequestRecord record, const std::string& why);

    ServiceModel m_model;
    mutable std::mutex m_modelLock;
    std::map<uint16_t, Hook> m_hooks;
    RequestLog m_log;
    MisbehaviourPlan m_plan;
    WebServer m_web;

    std::map<ServerKind, std::unique_ptr<Listener>> m_listeners;

    std::mutex m_connLock;
    std::vector<std::shared_ptr<Connection>> m_connections;
    uint64_t m_nextConnection = 1;
    bool m_stopping = false;
};

} // namespace servicedouble
