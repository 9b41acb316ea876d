// The requests a screen posts during a test, kept in place of being queued, and the window
// messages it posted.
#pragma once

#include "QueueDrain.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct PostedRequest {
    uint32_t code, a, b, priority;
};

inline std::vector<PostedRequest> g_requests;

// Keeps the request; the caller answers it.
inline void KeepRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    g_requests.push_back({code, a, b, priority});
}

// How many requests of that code were posted.
inline int Sent(uint32_t code)
{
    return int(std::count_if(g_requests.begin(), g_requests.end(),
                             [code](const PostedRequest& r) { return r.code == code; }));
}

// Whether the screen posted that window message (the queue is emptied).
inline bool Posted(uint32_t code)
{
    const std::vector<uint32_t> codes = DrainQueue();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
