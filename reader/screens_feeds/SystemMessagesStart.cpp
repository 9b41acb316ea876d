#include "SystemMessagesStart.h"

#include "KVWebCache.h"
#include "SystemMessageList.h"
#include "KVMain.h"
#include "MessageSwitch.h"
#include "NetContent.h"
#include "SystemMessages.h"

namespace {

constexpr int kMessageKind = 12;

std::unique_ptr<SystemMessageSource> MakeSource()
{
    return std::make_unique<SystemMessageList>();
}

// Only through the web cache's rule, which refuses an id that would leave the folder.
int MessagePath(const char* id, KVPath* path)
{
    return KVWebCache::CachePath(id, kMessageKind, 0, path);
}

// The article viewer shows a message too; it goes back with the message kind (1).
UIBoard* MakeViewer(const KVPath& path, int loading)
{
    return new NetContent(KVMain::GetInstance(), path.GetFullPath(), loading, 1);
}

std::string DescribeViewer(const UIBoard* viewer)
{
    const auto* board = dynamic_cast<const NetContent*>(viewer);
    return board ? board->DescribeState() : std::string();
}

const SystemMessageHooks kHooks{&MakeSource,  &MessagePath, &MakeViewer, &DescribeViewer, &MessageSwitch::OpenMessage,
                                &MessageSwitch::BackToMessages};

}  // namespace

void StartSystemMessages()
{
    InstallSystemMessages(&kHooks);
}
