/*
 * Holds the installed system-message hooks in one file-local pointer, which each install replaces.
 */
#include "SystemMessages.h"

namespace {

const SystemMessageHooks* g_hooks = nullptr;

}  // namespace

void InstallSystemMessages(const SystemMessageHooks* hooks)
{
    g_hooks = hooks;
}

const SystemMessageHooks* GetSystemMessages()
{
    return g_hooks;
}
