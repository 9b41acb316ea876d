// What a reader build changes in the shell's start, message loop and exit; each build's
// start installs its own table before the shell runs (the default is the full builds').
#pragma once

#include <cstdint>

struct ShellBuildTable {
    uint16_t firstVersion;      // both version words on a first run
    uint16_t firstClientWord;   // the word sent in registration and login when it is 0
    bool openNeedsLogin;        // a magazine named on the command line needs a stored login
    bool dropKeysBeforePen;     // a key message is dropped while pen input waits behind it
    bool purgeSaveFolders;      // the exit purge also empties "save/cover" and "save/pic"
    uint32_t rssPurgeDays;      // files of "rss" older than this go at exit

    static const ShellBuildTable kFull;
    static void Install(const ShellBuildTable& table);
    static const ShellBuildTable& Get();
};
