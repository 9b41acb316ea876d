// The screen manager's switches to the RSS screens and back: the channel manager of the
// chosen group, one article of a channel, and the way back from it. They live beside the
// boards they make, so a build without the feeds carries none of them; the manager reaches
// them through the RSS makers the build installs (KVMain::OpenChannelManager, OpenArticle
// and CloseArticle forward here).
#pragma once

#include <cstdint>

class KVMain;

class RssSwitch {
public:
    // back 0 opens the group chosen on the RSS tab, 1 goes back to the tab.
    static void OpenChannelManager(KVMain& main, int back);
    static void OpenArticle(KVMain& main);
    // kind 0 is an article going back to its channels; a system message goes elsewhere.
    static void CloseArticle(KVMain& main, uint32_t kind);
};
