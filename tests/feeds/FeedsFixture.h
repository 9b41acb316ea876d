// A fresh program folder per test with the reader's process-wide objects reset, the web
// fetch's notifications recorded, and (for the fetch tests) the service double on
// loopback reached directly or through its gateway.
#pragma once

#include "KVPath.h"
#include "TempDir.h"

#include "servicedouble/ServiceDouble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Notification {
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
    bool operator==(const Notification&) const = default;
};

class FeedsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a file below the program folder ("rss/qorv.xml").
    std::string HostPath(const std::string& relative) const { return dir.Str() + "/" + relative; }
    bool HasFile(const std::string& relative) const { return dir.Exists(relative); }
    std::string ReadText(const std::string& relative) const;
    // The program's path of a file below the program folder.
    std::u16string ProgramPath(const std::string& relative) const;
    // The host form of a path the reader built.
    static std::string HostOf(const char16_t* path);
    // Every file below the program folder, relative, sorted.
    std::vector<std::string> AllFiles() const;

    static std::vector<Notification> Notifications();

    TempDir dir{"prog"};  // the program folder, one level down: nothing may appear beside it
};

class WebFetchTest : public FeedsTest, public ::testing::WithParamInterface<uint8_t> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Gateway() const { return GetParam() == 1; }
    // What the "Host:" line of a web request names: the carrier gateway and port 80.
    static std::string GatewayHost();
    // Fetches and expects success with its ready notification.
    void FetchOk(const char* text, int kind, int tag = 0);
    // error: what the failure notice carries, 0 but for the storage's refusals.
    void FetchFails(const char* text, int kind, uint32_t error = 0);

    servicedouble::ServiceDouble service;
};

std::string FetchModeName(const ::testing::TestParamInfo<uint8_t>& info);
