#include "SystemMessagesStart.h"

#include "KVWebCache.h"
#include "SystemMessageList.h"
#include "SystemMessageViewer.h"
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

UIBoard* MakeViewer(const KVPath& path, int loading)
{
    return new SystemMessageViewer(path, loading);
}

std::string DescribeViewer(const UIBoard* viewer)
{
    const auto* board = dynamic_cast<const SystemMessageViewer*>(viewer);
    return board ? board->DescribeState() : std::string();
}

const SystemMessageHooks kHooks{&MakeSource, &MessagePath, &MakeViewer, &DescribeViewer};

}  // namespace

void StartSystemMessages()
{
    InstallSystemMessages(&kHooks);
}
