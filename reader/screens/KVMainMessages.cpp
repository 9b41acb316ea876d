// The screen manager's side of the system messages: the switch to a message and back lives
// with the message viewer above the shared screens, reached through the hooks the build
// installed; without them the manager opens no message.
#include "KVMain.h"
#include "SystemMessages.h"

int KVMain::OnMessageChosen(uint32_t, uint32_t, uint32_t)
{
    const SystemMessageHooks* hooks = GetSystemMessages();
    return hooks && hooks->openMessage ? hooks->openMessage(*this) : 1;
}

// wParam 0 is the way back from an article to its channels, which the channel screens own.
int KVMain::OnViewerBack(uint32_t, uint32_t wParam, uint32_t)
{
    const SystemMessageHooks* hooks = GetSystemMessages();
    if (!m_viewerBoard || wParam == 0 || !hooks || !hooks->backToMessages)
        return 1;
    return hooks->backToMessages(*this);
}
