// Where the shell reaches the service client, which links in on top of the foundation
// and fills these in at start: the start-up login request and the worker's share of
// the 5-second clock tick. Unset hooks do nothing.
#pragma once

#include <cstdint>

class ServiceHooks {
public:
    // Posts the login request (mode, user id, password field, second argument).
    using LoginRequester = void (*)(int mode, uint32_t userId, const char* password, const uint8_t* second);
    using TickListener = void (*)();

    static void SetLoginRequester(LoginRequester requester);
    static void SetTimerTickListener(TickListener listener);

    static void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    static void NotifyTimerTick();
};
