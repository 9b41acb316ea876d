// The worker, the service client and the device's files end to end against the test
// double on loopback, on a virtual clock that starts at the host's present time (file
// times come from the host, and cached lists count as fresh when written since login).
#pragma once

#include "AppController.h"
#include "EventCodes.h"
#include "KVCommProtocol.h"
#include "KVCommTransaction.h"
#include "KVServiceFiles.h"
#include "NoteRecorder.h"
#include "SyntheticMagazine.h"
#include "TempDir.h"

#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class WorkerE2E : public ::testing::Test {
protected:
    static constexpr uint32_t kMagazineId = 8100;
    static constexpr uint32_t kTitleId = 810;

    void SetUp() override;
    void TearDown() override;

    KVCommTransaction& Worker() { return KVCommTransaction::Instance(); }
    KVServiceFiles& Files() { return KVServiceFiles::Instance(); }
    Settings& GetSettings() { return AppController::Instance().GetSettings(); }

    // Serves a synthetic magazine in list kind 1 beside the sample title.
    void ServeMagazine(const workerbench::MagazineShape& shape);
    // Logs the sample user in through the worker and waits for 0x3003.
    void LogIn();
    // Fetches list (1, 1) and loads it as the list screen does after 0x3011.
    void FetchList();
    // Offers an update package of `size` patterned bytes for version 259; answers its bytes.
    std::vector<uint8_t> OfferUpdate(size_t size);
    // Serves the magazine, logs in and fetches the list that carries it.
    void ServeAndList(const workerbench::MagazineShape& shape);
    // Posts the magazine's reading download (expecting `answer`) and waits for it to complete.
    void ReadToTheEnd(int answer = 1);
    bool WaitIdle() { return Worker().WaitUntilIdle(60000) == 1; }
    bool WaitNote(uint32_t code) { return NoteRecorder::Get().WaitFor(code, 60000); }
    void AdvanceMinutes(uint32_t minutes);
    // Serves a magazine of 40 small pages (those in `withheld` answered without the page),
    // logs in and runs its reading download to the end, calling `turn` while page 5 is asked
    // for (as if the viewer moved meanwhile).
    void ReadFortyPagesTurningAtPageFive(std::function<void()> turn, std::vector<uint32_t> withheld = {});

    // The magazine file as the device holds it; empty when there is none.
    std::vector<unsigned char> MagazineBytes(uint32_t id);
    std::vector<uint32_t> PagesRequested();
    std::vector<uint16_t> CodesSent();
    std::vector<Note> NotesOf(std::initializer_list<uint32_t> codes);

    TempDir dir;
    servicedouble::ServiceDouble service;
    uint32_t contentServer = 0;
};
