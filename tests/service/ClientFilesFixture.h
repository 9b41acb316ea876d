// A fresh program folder with a signed-in user, empty shared lists and recording hooks, for
// the tests of the service client's files.
#pragma once

#include "TempDir.h"

#include "servicedouble/ServiceModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct PostedMessage {
    uint32_t code = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    int priority = 0;
    bool operator==(const PostedMessage&) const = default;
};

class ClientFilesFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kUser = 10001;
    static constexpr uint8_t kScreenClass = 5;

    void SetUp() override;
    void TearDown() override;

    // Full path of a file in a data folder of the program folder.
    std::u16string PathOf(int folderKind, const std::u16string& name) const;
    // The body as a cached list file.
    void StoreList(int kind, int variant, const servicedouble::Bytes& body);
    // Sets a host file's last-write time to a local time.
    void SetFileTime(const std::string& relative, int year, int month, int day, int hour, int minute) const;

    static std::vector<PostedMessage> posted;  // notifications and requests, in order
    static int cancels;
    static uint32_t running;  // the magazine whose background download runs

    TempDir dir;
};
