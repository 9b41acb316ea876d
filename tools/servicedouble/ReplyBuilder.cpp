/*
 * Lays out each reply body field by field through ByteWriter. Every success layout starts from
 * Ok(), so byte 0 is the status byte. The shared helpers write the title tree, the seven-byte
 * dates and the offset table of page records, which several replies reuse. The functions return
 * byte vectors and keep no state, so tests can call them directly with altered values.
 */
#include "ReplyBuilder.h"

#include "ByteWriter.h"

namespace servicedouble {

namespace {

// Each success body begins with status 0; the offsets in record tables are counted from this byte.
ByteWriter Ok()
{
    ByteWriter w;
    w.U8(ReplyBuilder::kOk);
    return w;
}

} // namespace

Bytes ReplyBuilder::Status(uint8_t status)
{
    return {status};
}

Bytes ReplyBuilder::RefusedMagazine(uint32_t value)
{
    return ByteWriter().U8(kRefusedMagazine).U32(value).Take();
}

Bytes ReplyBuilder::Redirect(uint8_t subtype, uint32_t wireAddress)
{
    // A redirect is a status-1 body: the subtype, then the new server's address as a 32-bit word.
    return ByteWriter().U8(1).U8(subtype).U32(wireAddress).Take();
}

Bytes ReplyBuilder::Register(const UserAccount& user)
{
    return Ok().U32(user.id).Raw(user.token.data(), user.token.size()).Utf16(user.name).Take();
}

Bytes ReplyBuilder::Login(const Key16& sessionKey, uint32_t listServer, uint8_t updateState,
                          const UpdatePackage& update, const std::u16string& userName)
{
    ByteWriter w = Ok();
    // After the 16-byte session key and the list server come a zero 32-bit word, a zero 16-bit
    // word and the update state.
    w.Raw(sessionKey.data(), sessionKey.size()).U32(listServer).U32(0).U16(0).U8(updateState);
    // State 2 adds the newest version, the package size, a zero word and an empty string. States 0
    // and 1 add ten zero bytes and an empty string. Any state above 2 adds nothing before the user
    // name.
    if (updateState == 2) {
        w.U16(update.newestVersion).U32(uint32_t(update.bytes.size())).U32(0).Utf16(u"");
    } else if (updateState <= 1) {
        w.Raw(Bytes(10, 0)).Utf16(u"");
    }
    return w.Utf16(userName).Take();
}

void ReplyBuilder::AppendTitles(ByteWriter& w, const std::vector<TitleEntry>& titles)
{
    w.U8(uint32_t(titles.size()));
    for (const TitleEntry& t : titles) {
        // Each title carries its own issue list, and each issue carries its own server list, all
        // prefixed by one-byte counts.
        w.U16(t.value).Utf16(t.title).U32(t.titleId).U8(t.flag).Utf16(t.text2).Utf16(t.text3);
        w.U8(uint32_t(t.issues.size()));
        for (const IssueEntry& issue : t.issues) {
            w.U8(issue.screenClass).U32(issue.magazineId).U16(issue.value).U8(uint32_t(issue.servers.size()));
            for (const ServerEntry& s : issue.servers)
                w.U32(s.address).U32(s.word);
        }
    }
}

Bytes ReplyBuilder::MagList(uint8_t variant, uint8_t listKind, const std::vector<TitleEntry>& titles)
{
    ByteWriter w = Ok();
    w.U8(variant).U8(listKind);
    AppendTitles(w, titles);
    return w.Take();
}

Bytes ReplyBuilder::ListById(uint8_t mode, uint16_t listId, const std::vector<TitleEntry>& titles)
{
    ByteWriter w = Ok();
    w.U8(mode).U16(listId);
    AppendTitles(w, titles);
    return w.Take();
}

Bytes ReplyBuilder::Categories(uint8_t variant, const std::vector<CategoryEntry>& categories)
{
    ByteWriter w = Ok();
    w.U8(variant).U8(uint32_t(categories.size()));
    for (const CategoryEntry& c : categories) {
        w.U8(c.value).Utf16(c.name).U8(uint32_t(c.subItems.size()));
        for (const auto& [id, name] : c.subItems)
            w.U16(id).Utf16(name);
    }
    return w.Take();
}

void ReplyBuilder::AppendDate(ByteWriter& w, const DateStamp& d)
{
    w.U16(d.year).U8(d.month).U8(d.day).U8(d.hour).U8(d.minute).U8(d.second);
}

Bytes ReplyBuilder::BookList(uint8_t variant, const std::vector<BookEntry>& books)
{
    ByteWriter w = Ok();
    // A zero 16-bit word sits between the variant and the book count.
    w.U8(variant).U16(0).U8(uint32_t(books.size()));
    for (const BookEntry& b : books) {
        w.U32(b.id).U8(b.value).U16(b.value2).Utf16(b.title);
        AppendDate(w, b.first);
        AppendDate(w, b.second);
    }
    return w.Take();
}

Bytes ReplyBuilder::TextList(const std::vector<std::u16string>& texts)
{
    ByteWriter w = Ok();
    w.U8(0).U8(uint32_t(texts.size()));
    for (const auto& t : texts)
        w.Utf16(t);
    return w.Take();
}

Bytes ReplyBuilder::Pictures(const std::vector<std::pair<uint32_t, const Bytes*>>& pictures)
{
    ByteWriter w = Ok();
    w.U8(uint32_t(pictures.size()));
    // Every picture pointer must be non-null and must stay valid until this call returns; each
    // JPEG is written after its id and its byte length.
    for (const auto& [id, jpeg] : pictures)
        w.U32(id).U32(uint32_t(jpeg->size())).Raw(*jpeg);
    return w.Take();
}

Bytes ReplyBuilder::AccountStatus(uint8_t status, const AccountData& account)
{
    Bytes body = Account(account);
    // This is the Account layout with its leading status byte overwritten; Account always writes
    // at least that byte, so index 0 exists.
    body[0] = status;
    return body;
}

Bytes ReplyBuilder::Account(const AccountData& a)
{
    ByteWriter w = Ok();
    w.U32(a.a).U32(a.b);
    AppendDate(w, a.date);
    return w.U32(a.c).Take();
}

Bytes ReplyBuilder::Prices(uint8_t kind, const std::vector<PriceEntry>& prices)
{
    ByteWriter w = Ok();
    w.U8(kind).U8(uint32_t(prices.size()));
    // 28 bytes a record, as the price file keeps it: the three bytes are followed by a zero byte.
    for (const PriceEntry& p : prices)
        w.U32(p.magazineId).U32(p.a).U32(p.b).U8(p.c).U8(p.d).U8(p.e).U8(0).U32(p.f).U32(p.g).U32(p.h);
    return w.Take();
}

Bytes ReplyBuilder::UpdateChunk(uint16_t clientWord, uint16_t installed, uint16_t newest, uint32_t offset,
                                const Bytes& data, uint32_t remaining)
{
    ByteWriter w = Ok();
    w.U16(clientWord).U16(installed).U16(newest).U32(offset).U32(uint32_t(data.size())).U32(remaining);
    return w.Raw(data).Take();
}

Bytes ReplyBuilder::MagInfo(uint32_t magazineId, const Bytes& info)
{
    return Ok().U32(magazineId).Raw(info).Take();
}

Bytes ReplyBuilder::OpenMagazine(uint32_t session)
{
    return Ok().U32(session).U8(0).Take();
}

Bytes ReplyBuilder::MagHeader(uint32_t magazineId, const MagazineBlobs& m)
{
    // This layout puts the page count after the id. MagHeaderWithBase puts a zero 32-bit word
    // there instead.
    return Ok().U32(magazineId).U16(m.PageCount()).Raw(m.header).Take();
}

Bytes ReplyBuilder::MagHeaderWithBase(uint32_t magazineId, const MagazineBlobs& m)
{
    return Ok().U32(magazineId).U32(0).Raw(m.header).Take();
}

void ReplyBuilder::AppendRecordTable(ByteWriter& w, const std::vector<NumberedRecord>& records, bool numbered)
{
    w.U8(uint32_t(records.size()));
    // The position where the offset table starts, so each 16-bit slot can be patched once its
    // record's position is known.
    const size_t table = w.Size();
    for (size_t i = 0; i < records.size(); ++i)
        w.U16(0);
    for (size_t i = 0; i < records.size(); ++i) {
        // Example for Pages with two records: status 1 + ids 8 + count 1 puts the table at 10..13,
        // so the first record starts at 14; with its 2-byte number and a 5-byte record, the second
        // starts at 21.
        w.PatchU16(table + 2 * i, uint32_t(w.Size())); // offsets count from the status byte
        if (numbered)
            w.U16(records[i].number);
        w.Raw(*records[i].record);
    }
}

Bytes ReplyBuilder::Pages(uint32_t magazineId, uint32_t session, const std::vector<NumberedRecord>& records)
{
    ByteWriter w = Ok();
    w.U32(magazineId).U32(session);
    AppendRecordTable(w, records, true);
    return w.Take();
}

Bytes ReplyBuilder::Page(uint32_t magazineId, uint32_t session, uint16_t number, const Bytes& record)
{
    return Ok().U32(magazineId).U32(session).U16(number).Raw(record).Take();
}

Bytes ReplyBuilder::PagesById(uint32_t magazineId, const std::vector<const Bytes*>& records)
{
    std::vector<NumberedRecord> table;
    for (const Bytes* r : records)
        table.push_back({0, r});
    ByteWriter w = Ok();
    w.U32(magazineId);
    AppendRecordTable(w, table, false);
    return w.Take();
}

Bytes ReplyBuilder::Cover(uint32_t magazineId, const Bytes& coverRecord)
{
    ByteWriter w = Ok();
    w.U32(magazineId);
    // The cover is sent as a one-record table whose record is numbered 1.
    AppendRecordTable(w, {{1, &coverRecord}}, true);
    return w.Take();
}

} // namespace servicedouble
