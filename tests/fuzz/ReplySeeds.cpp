// Every reply the client reads, as the service double builds it from its sample data, in
// whole packets; plus the statuses that end a reader early.
#include "Seeds.h"

#include "servicedouble/PacketHeader.h"
#include "servicedouble/ReplyBuilder.h"
#include "servicedouble/SampleData.h"

#include <cstdio>
#include <utility>

namespace seeds {

namespace {

using namespace servicedouble;
using RB = ReplyBuilder;

// A page request for a magazine the user may not read: the status and the magazine's id.
Bytes Refused(uint32_t magazineId)
{
    // The id follows the status lowest byte first: 0x12345678 adds 78 56 34 12.
    Bytes b = RB::Status(RB::kRefusedMagazine);
    for (int shift = 0; shift < 32; shift += 8)
        b.push_back(uint8_t(magazineId >> shift));
    return b;
}

// Pairs of reply code and body; codes 0x8004, 0x8008, 0x8116, 0x8208 and 0x8210 each appear twice
// with different bodies, 26 replies in all.
std::vector<std::pair<uint16_t, Bytes>> SampleReplies()
{
    ServiceModel model;
    SampleData::Fill(model);
    // Needs Fill to have added at least one user and the sample magazine, whose pages 0 to 2 are
    // used below; at throws if that magazine is absent.
    const UserAccount& user = model.users.begin()->second;
    const MagazineBlobs& magazine = model.magazines.at(SampleData::kMagazineId);
    const uint32_t id = SampleData::kMagazineId;
    // The session key from this call goes into both Login replies.
    const Key16 key = model.StartSession(user.id);
    UpdatePackage update;
    update.newestVersion = 300;
    update.bytes = Bytes(40, 7);
    const Bytes& picture = model.pictures.begin()->second;
    std::vector<PriceEntry> prices;
    // Prices are listed in the iteration order of model.prices.
    for (const auto& [magazineId, price] : model.prices)
        prices.push_back(price);
    // Record numbers 1 and 2 are paired with the first two pages for the Pages reply.
    const std::vector<RB::NumberedRecord> numbered = {{1, &magazine.pages[0]}, {2, &magazine.pages[1]}};
    return {
        {0x8002, RB::Register(user)},
        {0x8004, RB::Login(key, model.listServerAddress, 0, update, user.name)},
        {0x8004, RB::Login(key, model.listServerAddress, 2, update, user.name)},
        {0x8008, RB::Status(RB::kOk)},
        {0x8008, RB::Redirect(1, model.listServerAddress)},
        {0x8102, RB::MagList(1, 1, model.listsByKind[1])},
        {0x8104, RB::Pictures({{SampleData::kTitleId, &picture}})},
        {0x810C, RB::AccountStatus(0, model.account)},
        {0x810E, RB::Categories(1, model.categories)},
        {0x8112, RB::ListById(1, SampleData::kListId, model.listsById[SampleData::kListId])},
        {0x8114, RB::TextList({u"one", u"two"})},
        {0x8116, RB::UpdateChunk(1, 258, 300, 0, update.bytes, 0)},
        {0x8116, RB::UpdateChunk(1, 258, 300, 0, update.bytes, 10)},
        {0x8118, RB::BookList(1, model.books)},
        {0x8122, RB::Account(model.account)},
        {0x8126, RB::Prices(1, prices)},
        {0x8202, RB::MagInfo(id, magazine.info)},
        {0x8206, RB::PagesById(id, {&magazine.pages[1], &magazine.pages[2]})},
        {0x8208, RB::Pages(id, 7001, numbered)},
        {0x8208, RB::Status(RB::kNothingMore)},
        {0x8210, RB::Page(id, 7001, 3, magazine.pages[2])},
        {0x8210, Refused(id)},
        {0x8212, RB::OpenMagazine(7001)},
        {0x8218, RB::Cover(id, magazine.pages.front())},
        {0x8220, RB::MagHeader(id, magazine)},
        {0x8222, RB::MagHeaderWithBase(id, magazine)},
    };
}

}  // namespace

void WriteReplySeeds(const std::filesystem::path& dir)
{
    int n = 0;
    // n counts every reply, so the sequence and the file name match: the second 0x8004 reply is
    // 8004-02.bin with sequence 2.
    for (const auto& [code, body] : SampleReplies()) {
        PacketHeader header;
        header.code = code;
        header.sequence = uint16_t(n);
        char name[32];
        // The name is four hex digits, a dash, the index and .bin, far under 32 bytes; snprintf
        // would truncate rather than overrun.
        std::snprintf(name, sizeof name, "%04x-%02d.bin", code, n++);
        Save(dir / name, BuildPacket(header, body));
    }
}

}  // namespace seeds
