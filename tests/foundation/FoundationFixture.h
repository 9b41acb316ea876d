// A fresh program folder (and optionally a storage card) per test, with every
// process-wide object of the foundation and the platform's scripted services reset.
#pragma once

#include "AppController.h"
#include "DataFolders.h"
#include "KVPath.h"
#include "TempDir.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformDevice.h"
#include "platform/PlatformFileFaults.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is created before the platform is pointed at it, and the card folder is
        // cleared so a test has a card only after it calls InsertCard.
        std::filesystem::create_directories(ProgramHost());
        plat::SetProgramFolder(ProgramHost());
        plat::SetCardFolder("");
        ResetAll();
    }

    void TearDown() override
    {
        // Resetting again at the end keeps one test's foundation state and scripted platform
        // services from reaching the next test.
        ResetAll();
        plat::SetProgramFolder("");
        plat::ResetCardFolder();
    }

    static void ResetAll()
    {
        DataFolders::ResetForTests();
        AppController::ResetForTests();
        KVPath::ResetCardTest();
        plat::FileFaults::Reset();
        plat::Device::Reset();
        // Returns the platform to the real clock, so any scripted time a test set does not
        // persist.
        plat::Clock::UseReal();
    }

    // Both hosts sit under this test's own temporary folder m_dir, so tests never share files.
    std::string ProgramHost() const { return m_dir.Str() + "/prog"; }
    std::string CardHost() const { return m_dir.Str() + "/sdcard"; }

    void InsertCard()
    {
        // The card folder must exist before the platform is told to use it.
        std::filesystem::create_directories(CardHost());
        plat::SetCardFolder(CardHost());
    }

    // The program's form of a host path.
    static std::u16string Wide(const std::string& host)
    {
        std::u16string wide;
        plat::Utf8ToUtf16(host, &wide);
        // After the UTF-8 to UTF-16 conversion every slash becomes a backslash, so "/t/prog/a.kv"
        // comes back as u"\\t\\prog\\a.kv".
        for (char16_t& c : wide)
            if (c == u'/')
                c = u'\\';
        return wide;
    }

    // The relative part is joined with a slash before conversion, so any slashes inside it also
    // become backslashes.
    std::u16string ProgramPath(const std::string& relative) const { return Wide(ProgramHost() + "/" + relative); }

    static std::string Narrow(const char16_t* text)
    {
        std::string out;
        plat::Utf16ToUtf8(text, &out);
        return out;
    }

    // Only year, month, day and hour are set; hour defaults to 12.
    static plat::LocalTime Day(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 12)
    {
        plat::LocalTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        return t;
    }

    TempDir m_dir;
};
