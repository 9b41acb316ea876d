// How a reader build's direct connection, service client and worker differ: the tables a
// build's description gives (ReaderBuild) and the service library's classes read
// (KVCMNETComm::BuildTable, KVCommProtocol::BuildTable, KVCommTransaction::BuildTable are
// these). They lie here, below both, with the one installed of each, so that neither a
// description nor a screen needs the service library to give or read them. Until a build
// installs its own, each is the Pocket PC build's.
#pragma once

#include <cstdint>

struct CommBuildTable {
    uint32_t sendWaitMs;        // wait for writability before each send
    uint32_t receiveWaitMs;     // wait for data before each receive
    bool checkResponseMark;     // a direct reply must start with the response mark
    int sendIdleMinutes;        // CanSend's age rule; -1: none (connected and writable will do)
    int receiveIdleMinutes;     // CanReceive's age rule in minutes of the day; -1: none
    int receiveIdleSeconds;     // CanReceive's age rule since the last whole reply; -1: none

    static const CommBuildTable kPocketPc;
    static void Install(const CommBuildTable& table);
    static const CommBuildTable& Installed();
};

struct ProtocolBuildTable {
    // The login and RSS addresses may come from "ipconfig.ini" in the icon folder. A build
    // without the file finds its servers by name, before every connection attempt.
    bool addressFile;

    static const ProtocolBuildTable kPocketPc;
    static void Install(const ProtocolBuildTable& table);
    static const ProtocolBuildTable& Installed();
};

struct WorkerBuildTable {
    uint8_t listPhaseStep;      // the list's second notification: phase + this (0 repeats it)
    bool ownRequests;           // 0x400C (magazine choice) and 0x400F (list of kind 5) are served
    bool suggestions;           // list mode 3, fetched once after each login's first list
    bool recommend;             // 0x401C is served
    bool leanLogin;             // login keeps no mode preference, no monthly reset, no offline state
    bool updatePackageAtStart;  // a package downloaded earlier is looked for at start

    static const WorkerBuildTable kPocketPc;
    static void Install(const WorkerBuildTable& table);
    static const WorkerBuildTable& Installed();
};
