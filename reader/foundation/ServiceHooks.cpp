#include "ServiceHooks.h"

#include <atomic>

namespace {

std::atomic<ServiceHooks::LoginRequester> g_login{nullptr};
std::atomic<ServiceHooks::TickListener> g_tick{nullptr};

}  // namespace

void ServiceHooks::SetLoginRequester(LoginRequester requester)
{
    g_login = requester;
}

void ServiceHooks::SetTimerTickListener(TickListener listener)
{
    g_tick = listener;
}

void ServiceHooks::RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    if (LoginRequester requester = g_login.load())
        requester(mode, userId, password, second);
}

void ServiceHooks::NotifyTimerTick()
{
    if (TickListener listener = g_tick.load())
        listener();
}
