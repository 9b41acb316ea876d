// Builds the clear reply bodies of the service, one function per reply layout.
// Per-test hooks use these as well, to answer with altered values.
#pragma once

#include "ServiceModel.h"

namespace servicedouble {

class ByteWriter;

class ReplyBuilder {
public:
    static constexpr uint8_t kOk = 0;
    static constexpr uint8_t kNothingMore = 32;
    static constexpr uint8_t kRefusedMagazine = 131;

    // A page record with the page number that precedes it in page replies.
    struct NumberedRecord {
        uint16_t number;
        const Bytes* record;
    };

    static Bytes Status(uint8_t status);
    // A page refused until the issue is paid: status 131 and the value the reader asks the
    // user to pay (the price, as Money).
    static Bytes RefusedMagazine(uint32_t value);
    // Status 1: subtype 1 moves the list server, 2 the content server.
    static Bytes Redirect(uint8_t subtype, uint32_t wireAddress);

    static Bytes Register(const UserAccount& user);
    // updateState 2 announces 'update'; 0 and 1 do not.
    static Bytes Login(const Key16& sessionKey, uint32_t listServer, uint8_t updateState, const UpdatePackage& update,
                       const std::u16string& userName);
    static Bytes MagList(uint8_t variant, uint8_t listKind, const std::vector<TitleEntry>& titles);
    static Bytes ListById(uint8_t mode, uint16_t listId, const std::vector<TitleEntry>& titles);
    static Bytes Categories(uint8_t variant, const std::vector<CategoryEntry>& categories);
    static Bytes BookList(uint8_t variant, const std::vector<BookEntry>& books);
    static Bytes TextList(const std::vector<std::u16string>& texts);
    static Bytes Pictures(const std::vector<std::pair<uint32_t, const Bytes*>>& pictures);
    static Bytes AccountStatus(uint8_t status, const AccountData& account);
    static Bytes Account(const AccountData& account);
    static Bytes Prices(uint8_t kind, const std::vector<PriceEntry>& prices);
    static Bytes UpdateChunk(uint16_t clientWord, uint16_t installed, uint16_t newest, uint32_t offset,
                             const Bytes& data, uint32_t remaining);
    static Bytes MagInfo(uint32_t magazineId, const Bytes& info);
    static Bytes OpenMagazine(uint32_t session);
    static Bytes MagHeader(uint32_t magazineId, const MagazineBlobs& magazine);      // 0x8220
    static Bytes MagHeaderWithBase(uint32_t magazineId, const MagazineBlobs& magazine); // 0x8222
    static Bytes Pages(uint32_t magazineId, uint32_t session, const std::vector<NumberedRecord>& records); // 0x8208
    static Bytes Page(uint32_t magazineId, uint32_t session, uint16_t number, const Bytes& record);     // 0x8210
    static Bytes PagesById(uint32_t magazineId, const std::vector<const Bytes*>& records);              // 0x8206
    static Bytes Cover(uint32_t magazineId, const Bytes& coverRecord);                                 // 0x8218

private:
    static void AppendTitles(ByteWriter& w, const std::vector<TitleEntry>& titles);
    static void AppendDate(ByteWriter& w, const DateStamp& date);
    static void AppendRecordTable(ByteWriter& w, const std::vector<NumberedRecord>& records, bool numbered);
};

} // namespace servicedouble
