// The system messages are XML documents, read with the feeds, which the shared screens never
// link. The builds that carry the feeds install these hooks at start; without them (the
// reduced build) the download board has no message page and the manager opens no message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KVMain;
class KVPath;
class UIBoard;

// The rows of the cached message list.
class SystemMessageSource {
public:
    virtual ~SystemMessageSource() = default;
    // Reads the cached list again; answers its row count (0: none, or not readable).
    virtual int Reload() = 0;
    virtual int GetCount() const = 0;
    // NULL for a row outside the list.
    virtual const char16_t* GetTitle(int row) const = 0;
    virtual const char16_t* GetLink(int row) const = 0;
};

struct SystemMessageHooks {
    std::unique_ptr<SystemMessageSource> (*makeSource)();
    // The cache file of the message with that id; 0 for an id that names no safe file.
    int (*messagePath)(const char* id, KVPath* path);
    // The viewer of a message's file, still loading while its fetch runs; it posts the
    // back message (8527, non-zero) to the manager to leave.
    UIBoard* (*makeViewer)(const KVPath& path, int loading);
    // One line about a viewer made above, for the state step.
    std::string (*describeViewer)(const UIBoard* viewer);
    // The manager's switch to the message chosen on the download board, and back from its
    // viewer to the message page (KVMain::OnMessageChosen and OnViewerBack forward to
    // them); each answers 1, the message is handled.
    int (*openMessage)(KVMain& manager);
    int (*backToMessages)(KVMain& manager);
};

// hooks must outlive their use; NULL removes them.
void InstallSystemMessages(const SystemMessageHooks* hooks);
// NULL when the build has no system messages.
const SystemMessageHooks* GetSystemMessages();
