// The usage record's upload against the double, directly and through the gateway: the
// packets the double deciphers, and a next request that still gets its own reply.
#include "ProtocolFixture.h"

#include "ActivityRecord.h"
#include "ActivityUpload.h"
#include "DataFolders.h"
#include "KVFile.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace servicedouble;

namespace {

// n entries of 30 bytes of the sample magazine, numbered in byte 4.
Bytes Entries(uint32_t n)
{
    Bytes out;
    for (uint32_t i = 0; i < n; ++i) {
        Bytes e(30, 0);
        e[0] = uint8_t(SampleData::kMagazineId);
        e[1] = uint8_t(SampleData::kMagazineId >> 8);
        e[4] = uint8_t(i);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

int RecordExists()
{
    char16_t path[kMaxPath] = {};
    KVFile file;
    return ActivityRecord::RecordPath(path) && file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite);
}

}  // namespace

TEST_P(ProtocolBothModes, ActivityRecordGoesOutInPacketsAndTheNextRequestGetsItsOwnReply)
{
    if (Gateway()) {
        // The gateway answers every POST, even when the server has nothing to say.
        service.SetHook(ActivityUpload::kCommand, [](const RequestRecord&, ServiceModel&) {
            return Replies{Reply{0x8106, {2}}};
        });
        // Late, so that the link looks quiet when the next request would reuse it.
        service.Plan().ForNextRequests(Misbehaviour{Fault::Delay, 100}, 2, ActivityUpload::kCommand);
    }
    LogIn();
    const Bytes data = Entries(61);
    {
        char16_t path[kMaxPath] = {};
        ASSERT_TRUE(ActivityRecord::RecordPath(path));
        KVFile file;
        ASSERT_TRUE(file.Open(path, KVFile::kCreateAlwaysWrite, KVFile::kShareNone));
        ASSERT_EQ(file.Write(data.data(), uint32_t(data.size())), data.size());
    }
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    KVCommProtocol& client = Client();
    ASSERT_EQ(ActivityUpload::UploadFile(SampleData::kUserId, 258,
                                         [&client](const uint8_t* d, uint32_t n) {
                                             return client.Connect(KVCommProtocol::kListServer) &&
                                                    ActivityUpload::BuildActivityRecordRequest(d, n);
                                         }),
              1);
    EXPECT_FALSE(RecordExists());

    // No reply is awaited: the double may still be reading the last packet.
    auto packets = Requests(ActivityUpload::kCommand);
    for (int i = 0; i < 200 && packets.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        packets = Requests(ActivityUpload::kCommand);
    }
    ASSERT_EQ(packets.size(), 2u);
    // Packets that each came on a connection of their own may be logged in either order.
    std::sort(packets.begin(), packets.end(), [](const RequestRecord& a, const RequestRecord& b) {
        return a.connection != b.connection ? a.connection < b.connection : a.index < b.index;
    });
    Bytes joined;
    const uint32_t counts[] = {50, 11};
    for (size_t i = 0; i < packets.size(); ++i) {
        const RequestRecord& r = packets[i];
        EXPECT_FALSE(r.refused) << r.error;
        EXPECT_EQ(r.viaGateway, Gateway());
        EXPECT_EQ(r.UserId(), SampleData::kUserId);
        EXPECT_EQ(r.fields.Number("userId"), SampleData::kUserId);
        EXPECT_EQ(r.fields.Number("installedVersion"), 258u);
        EXPECT_EQ(r.fields.Number("count"), counts[i]);
        const Bytes entries = r.fields.Bytes("entries");
        joined.insert(joined.end(), entries.begin(), entries.end());
    }
    EXPECT_EQ(joined, data);

    // The next request reads the reply to itself, not an answer left from the upload.
    ASSERT_EQ(Client().Connect(KVCommProtocol::kListServer), 1);
    EXPECT_EQ(Client().SendCategoryRequest(1), 1);
    EXPECT_EQ(LastRequest().Code(), 0x810D);
}
