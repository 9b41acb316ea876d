#include "PlatformTicks.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace plat {

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<uint32_t> g_virtualNow{0};
std::mutex g_listenerMutex;
std::function<void()> g_listener;

void NotifyListener()
{
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(g_listenerMutex);
        listener = g_listener;
    }
    if (listener)
        listener();
}

}  // namespace

uint32_t TickCount()
{
    if (g_virtual.load())
        return g_virtualNow.load();
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void UseVirtualTicks(uint32_t start)
{
    g_virtualNow = start;
    g_virtual = true;
    NotifyListener();
}

void UseRealTicks()
{
    g_virtual = false;
    NotifyListener();
}

bool IsVirtualTicks()
{
    return g_virtual.load();
}

void AdvanceVirtualTicks(uint32_t ms)
{
    g_virtualNow += ms;
    NotifyListener();
}

void SetTickListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    g_listener = std::move(listener);
}

}  // namespace plat
