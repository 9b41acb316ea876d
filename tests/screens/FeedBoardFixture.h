// What the RSS board tests share: a program folder with the built "icon" folder, the
// request queue's text postings recorded and answered by the test, and files written into
// the web cache.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVScreenImage.h"
#include "QueueDrain.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct FeedTextRequest {
    uint32_t code;
    std::string text;
    uint32_t b;
};

class FeedBoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseScreenProgramFolder(m_dir);
        Reset();
        AppController::Instance().SetScreenSize(240, 320);
        Requests().clear();
        Answer() = 1;
        m_worker.postText = &Record;
    }

    void TearDown() override
    {
        Reset();
        EndScreenTest();
    }

    static void Reset()
    {
        KVCommTransaction::ResetForTests();
        ResetScreenSingletons();
        DrainQueue();
    }

    // The text postings so far, and what the next ones answer (1 taken, 0 on the device,
    // 2 taken with a local copy).
    static std::vector<FeedTextRequest>& Requests()
    {
        static std::vector<FeedTextRequest> requests;
        return requests;
    }
    static int& Answer()
    {
        static int answer = 1;
        return answer;
    }

    std::string Rss(const std::string& rest) const { return m_dir.Str() + "/prog/rss/" + rest; }

    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};

private:
    static int Record(uint32_t code, const char* text, uint32_t b, uint32_t)
    {
        Requests().push_back({code, text ? text : "", b});
        return Answer();
    }
};
