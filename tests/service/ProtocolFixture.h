// The reader's service client against a running service double, directly or through
// the double's gateway, with short waits, a fresh program folder and a recording
// reply store.
#pragma once

#include "KVCommProtocol.h"
#include "KVReplyStore.h"
#include "TempDir.h"

#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct RecordingStore : KVReplyStore {
    struct Saved {
        int kind = 0;
        int variant = 0;
        uint32_t id = 0;
        Bytes bytes;
        Bytes extra;
    };
    std::vector<Saved> lists, listsById, pictures, covers, tables, infos, pages, pagesById;
    std::vector<PriceFields> prices;
    uint32_t contentServer = 0;

    int SaveListReply(int kind, int variant, const uint8_t* b, uint32_t n) override;
    int SaveListByIdReply(uint16_t id, const uint8_t* b, uint32_t n) override;
    int SavePicture(uint32_t id, const uint8_t* b, uint32_t n) override;
    int SaveCover(uint32_t id, const uint8_t* r, uint32_t n, const uint8_t* j, uint32_t jn) override;
    int AddPriceRecord(const PriceFields& r) override;
    int WriteMagTable(const uint8_t* b, uint32_t n) override;
    int AppendMagInfo(uint32_t id, const uint8_t* b, uint32_t n) override;
    int AppendPageByNumber(uint16_t page, const uint8_t* b, uint32_t n) override;
    int AppendPageById(const uint8_t* b, uint32_t n) override;
    int FindContentServer(uint32_t id, uint32_t* address) override;
};

class ProtocolFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Mode preference stored before the first connection: 1 gateway, 2 direct.
    virtual uint8_t PreferredMode() const { return KVCommProtocol::kModeDirect; }

    KVCommProtocol& Client() { return KVCommProtocol::Instance(); }
    // Logs the sample user in on the login server; the list server is then known.
    void LogIn();
    // Opens the sample magazine on the content server.
    void OpenSampleMagazine();
    std::vector<servicedouble::RequestRecord> Requests(uint16_t code) { return service.Log().WithCode(code); }
    servicedouble::RequestRecord LastRequest();
    void Misbehave(servicedouble::Fault fault, uint32_t value = 0, int count = 1);
    void WriteConfig(const std::u16string& text);

    TempDir dir;
    servicedouble::ServiceDouble service;
    RecordingStore store;
};

class ProtocolBothModes : public ProtocolFixture, public ::testing::WithParamInterface<uint8_t> {
protected:
    uint8_t PreferredMode() const override { return GetParam(); }
    bool Gateway() const { return GetParam() == KVCommProtocol::kModeGateway; }
};

std::string ModeName(const ::testing::TestParamInfo<uint8_t>& info);
