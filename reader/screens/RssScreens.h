// The RSS boards read feed documents, so they live in a library above the shared screens.
// The screen manager reaches them only through these interfaces and the makers that a full
// reader build installs at its start; a build without them keeps the RSS tab's placeholder.
#pragma once

#include <cstdint>
#include <string>

class KVMain;
class SysMSGInterface;
class UIBoard;

class RssBoard {
public:
    virtual ~RssBoard() = default;
    virtual UIBoard* GetBoard() = 0;
    // The part that takes the routed messages while the board is up.
    virtual SysMSGInterface* GetRoutedHandler() = 0;
    virtual void OnClockTick(uint32_t, uint32_t) {}
    // The board's status line (show 0 hides it); boards without one ignore it.
    virtual void SetStatusText(int, const char16_t*) {}
    // One line for the headless script's state step.
    virtual std::string DescribeState() const = 0;
};

// The content of the RSS tab: the channel groups and the items of the chosen group.
class RssGroupBoard : public RssBoard {
public:
    static constexpr uint32_t kLinkBytes = 256;
    static constexpr uint32_t kTitleUnits = 20;
    // The tab is shown: its rows as they were left, and the group document asked for.
    virtual void EnterRss() = 0;
    virtual void SaveViewState() = 0;
    // The chosen item's link (ASCII) and title.
    virtual const char* GetLinkBuffer() const = 0;
    virtual const char16_t* GetTitleBuffer() const = 0;
};

// The channels of one group and the items of the chosen channel.
class RssChannelBoard : public RssBoard {
public:
    static constexpr uint32_t kLinkBytes = 256;
    // Start modes: the group's channel list was taken by the queue (wait for it), it was
    // not (the file on the device is used), or the return from an article.
    enum Mode { kFromDevice = 0, kAwaitingList = 1, kReturning = 2 };
    // The clock tick, handed on to the board's clock bar.
    virtual void OnTick(uint32_t code, uint32_t minute, uint32_t hour) = 0;
    virtual const char* GetItemLink() const = 0;
    virtual const char16_t* GetGroupPath() const = 0;
    virtual void GetPositions(int32_t* channel, int32_t* item) const = 0;
};

// One fetched article (or system message) in pages.
class RssArticleBoard : public RssBoard {
public:
    static constexpr uint32_t kTextUnits = 256;
    // A text the manager keeps with the board (at most kTextUnits - 1 units; a longer one
    // is refused and answers 0).
    virtual int SetText(const char16_t* text) = 0;
    virtual const char16_t* GetText() const = 0;
};

struct RssMakers {
    RssGroupBoard* (*makeGroups)(KVMain* owner);
    // The cache file of a web query's reply (kind 1: a group id, 3: an article address)
    // into out (units with the terminator); 0 when the text is unsafe as a file name or
    // the path does not fit.
    int (*cachePath)(const char* text, int kind, char16_t* out, uint32_t units);
    // The group's id that channel queries carry.
    void (*setRssParam)(const char* text);
    RssChannelBoard* (*makeChannels)(KVMain* owner, const char16_t* groupPath, int mode);
    // loading: the document is still being fetched; returnKind goes back with the leave
    // message (0 an article, 1 a system message).
    RssArticleBoard* (*makeArticle)(KVMain* owner, const char16_t* path, int loading, int returnKind);
    // The manager's switches between these boards (KVMain::OpenChannelManager, OpenArticle
    // and CloseArticle forward to them): back 0 opens the chosen group's channels, 1 goes
    // back to the tab; kind 0 closes an article back to its channels.
    void (*openChannelManager)(KVMain& manager, int back);
    void (*openArticle)(KVMain& manager);
    void (*closeArticle)(KVMain& manager, uint32_t kind);
};
