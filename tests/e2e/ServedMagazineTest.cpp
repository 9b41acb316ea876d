// Sample magazines from the magazine builder, served by the double from their files and
// downloaded by the worker, in direct and gateway mode: what arrives on the device must be
// the builder's page records, byte for byte, each where the page table says.
#include "WorkerE2EFixture.h"

#include "KVDownloadList.h"
#include "KVMagHeader.h"
#include "KVMemSource.h"
#include "KVPageRecord.h"
#include "KVPageTable.h"

#include "servicedouble/MagazineFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

using namespace servicedouble;

namespace {

using Record = std::optional<std::vector<unsigned char>>;  // nullopt: not downloaded

// The header plus one Record per page-table entry, in table order, so that a builder file and a
// downloaded file can be compared index by index.
struct Opened {
    KVMagHeader header;
    std::vector<Record> records;
};

// The header and every page record of a magazine file, read through the reader's format code.
bool OpenThroughReader(const std::vector<unsigned char>& file, Opened* out)
{
    // The header is read first because the page table's Read takes it; if the header fails,
    // nothing further is read and false is returned.
    KVMemSource source(file.data(), file.size());
    if (!out->header.Read(source))
        return false;
    KVPageTable table;
    table.Read(source, out->header);
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const KVPageEntry* entry = table.GetEntry(i);
        // An absent entry becomes nullopt, so a page the file lacks differs from a page whose
        // record is empty.
        if (!entry->IsPresent()) {
            out->records.push_back(std::nullopt);
            continue;
        }
        KVPageRecord record;
        std::vector<unsigned char> bytes;
        // When Locate fails, bytes stays empty and is still pushed, so such a page counts as
        // present with an empty record.
        if (record.Locate(source, entry->recordOffset)) {
            bytes.resize(record.size);
            record.Load(source, bytes.data(), record.size);
        }
        out->records.push_back(bytes);
    }
    return true;
}

std::vector<unsigned char> ReadHostFile(const std::string& path)
{
    // A missing file gives an empty vector, which OpenThroughReader is then asked to read.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The parameter is the connection mode byte and the sample file name under the sample folder.
class ServedMagazineE2E : public WorkerE2E, public ::testing::WithParamInterface<std::tuple<uint8_t, const char*>> {
protected:
    static constexpr uint32_t kServedId = 6001;  // not the id inside the file: the service's id counts

    std::string SamplePath() const { return std::string(QUILLORA_SAMPLE_MAGAZINES "/") + std::get<1>(GetParam()); }
};

TEST_P(ServedMagazineE2E, DownloadEndsWithEveryPageRecordOfTheBuilderFile)
{
    // The expected pages come from the builder's file through the same reader code as the device
    // file, so both sides are parsed alike.
    const std::vector<unsigned char> built = ReadHostFile(SamplePath());
    Opened expected;
    ASSERT_TRUE(OpenThroughReader(built, &expected)) << SamplePath();
    MagazineFile served;
    std::string error;
    ASSERT_EQ(1, MagazineFile::Load(SamplePath(), &served, &error)) << error;
    service.WithModel([&](ServiceModel& m) {
        served.Offer(m, kServedId);
        return 0;
    });

    // The mode is set before LogIn so that every request of the run goes the chosen way, which the
    // log check below requires.
    GetSettings().connectionPreference = std::get<0>(GetParam());
    LogIn();
    FetchList();
    ASSERT_EQ(1, Worker().PostRequest(request::kReadingDownload, kServedId, kServedId, 2));
    ASSERT_TRUE(WaitNote(notify::kReadingStarted));
    // WaitIdle lets the download finish before the device's bytes are read.
    ASSERT_TRUE(WaitIdle());
    const bool viaGateway = std::get<0>(GetParam()) == KVCommProtocol::kModeGateway;
    for (const servicedouble::RequestRecord& r : service.Log().Snapshot())
        EXPECT_EQ(viaGateway, r.viaGateway) << std::hex << r.Code();

    Opened device;
    ASSERT_TRUE(OpenThroughReader(MagazineBytes(kServedId), &device));
    EXPECT_EQ(kServedId, device.header.magazineId);
    EXPECT_EQ(expected.header.firstCatalog, device.header.firstCatalog);
    EXPECT_EQ(expected.header.designWidth, device.header.designWidth);
    EXPECT_EQ(expected.header.designHeight, device.header.designHeight);
    ASSERT_EQ(expected.records.size(), device.records.size());
    // Complete stays true only while every builder page is present; for example, partial.hmag
    // lacks two pages of its table, so no complete note is expected and the list record's flag
    // must be 0.
    bool complete = true;
    for (size_t i = 0; i < expected.records.size(); ++i) {
        complete = complete && expected.records[i].has_value();
        // Presence is asserted first so that the dereference below only happens when both sides
        // hold a record.
        ASSERT_EQ(expected.records[i].has_value(), device.records[i].has_value()) << "page " << i + 1;
        if (expected.records[i]) {
            EXPECT_TRUE(*expected.records[i] == *device.records[i]) << "page " << i + 1;
        }
    }
    // A magazine the service holds only in part stays incomplete on the device.
    EXPECT_EQ(complete, !NotesOf({notify::kReadingComplete}).empty());
    LoadListRecord listed;
    ASSERT_TRUE(KVDownloadList::CopyRecord(kServedId, &listed));
    EXPECT_EQ(complete ? 1 : 0, listed.complete);
}

INSTANTIATE_TEST_SUITE_P(Samples, ServedMagazineE2E,
                         ::testing::Combine(::testing::Values(uint8_t(KVCommProtocol::kModeDirect),
                                                              uint8_t(KVCommProtocol::kModeGateway)),
                                            ::testing::Values("spring.hmag", "partial.hmag")),
                         [](const auto& info) {
                             // Gives test names such as Gateway_spring: the mode, then the file
                             // name up to its first dot.
                             const std::string mode =
                                 std::get<0>(info.param) == KVCommProtocol::kModeGateway ? "Gateway" : "Direct";
                             const std::string name = std::get<1>(info.param);
                             return mode + "_" + name.substr(0, name.find('.'));
                         });
