/*
 * Checks one request packet in a fixed order, stopping at the first failure: length, direction
 * mark, version, declared body length, known command, and whether the command is allowed on this
 * server. It then takes the key, either the 16 clear bytes leading the body or the user's session
 * key from the lookup. It deciphers and unpads the body with Tea and decodes the plain bytes field
 * by field from the command's layout. Each failure goes through Refuse, which marks the record and
 * stores a readable reason.
 */
#include "RequestDecoder.h"

#include "ByteReader.h"
#include "CommandTable.h"

namespace servicedouble {

namespace {

constexpr size_t kKeySize = 16;

std::string Hex(uint32_t v)
{
    char text[16];
    snprintf(text, sizeof text, "0x%X", v);
    return text;
}

} // namespace

// Always returns false, so that callers can return its result straight away.
bool RequestDecoder::Refuse(RequestRecord& record, std::string why)
{
    record.refused = true;
    record.error = std::move(why);
    return false;
}

bool RequestDecoder::Decode(const std::vector<uint8_t>& packet, ServerKind server, RequestRecord& record) const
{
    record.server = server;
    // This check must come before Parse, which reads a full header.
    if (packet.size() < PacketHeader::kSize)
        return Refuse(record, "packet shorter than its header");
    record.header = PacketHeader::Parse(packet.data());
    const PacketHeader& h = record.header;
    if (h.mark != PacketHeader::kRequestMark)
        return Refuse(record, "direction mark " + Hex(h.mark));
    if (h.version != 1)
        return Refuse(record, "protocol version " + std::to_string(h.version));
    // The declared length must match the bytes that follow exactly, in both directions.
    if (h.bodyLength != packet.size() - PacketHeader::kSize)
        return Refuse(record, "body length field " + std::to_string(h.bodyLength) + " but "
                                  + std::to_string(packet.size() - PacketHeader::kSize) + " bytes follow");
    const CommandLayout* layout = CommandTable::Find(h.code);
    if (!layout)
        return Refuse(record, "unknown command " + Hex(h.code));
    // Each layout carries a bitmask of the servers that accept it, which is tested against this
    // server's bit.
    if (!(layout->servers & KindBit(server)))
        return Refuse(record, std::string(layout->name) + " sent to the " + KindName(server) + " server");

    std::vector<uint8_t> body(packet.begin() + PacketHeader::kSize, packet.end());
    if (!Decipher(body, layout->freshKey, record))
        return false;
    return DecodeFields(*layout, record);
}

bool RequestDecoder::Decipher(const std::vector<uint8_t>& body, bool freshKey, RequestRecord& record) const
{
    std::vector<uint8_t> cipher;
    record.freshKey = freshKey;
    // For a fresh-key command, the first 16 body bytes are the key in clear and only the rest is
    // enciphered.
    if (freshKey) {
        if (body.size() < kKeySize)
            return Refuse(record, "body too short for its key");
        record.key.assign(body.begin(), body.begin() + kKeySize);
        cipher.assign(body.begin() + kKeySize, body.end());
    } else {
        // Otherwise the key is looked up by the header's user id; a user with no session key is
        // refused.
        auto key = m_lookup(record.header.userId);
        if (!key)
            return Refuse(record, "no session key for user " + std::to_string(record.header.userId));
        record.key.assign(key->begin(), key->end());
        cipher = body;
    }
    std::string why;
    // Deciphering fails when the padding is wrong, and Tea's reason is kept in the error.
    if (!Tea::FeedbackDecrypt(cipher, Tea::KeyFromBytes(record.key.data()), record.plain, why))
        return Refuse(record, "padding: " + why);
    return true;
}

bool RequestDecoder::DecodeFields(const CommandLayout& layout, RequestRecord& record)
{
    ByteReader in(record.plain);
    DecodedFields& out = record.fields;
    // Fields for repeated items use the value of the most recent field named "count"; any such
    // field before it sees 0 and reads nothing.
    uint32_t count = 0;
    for (const FieldLayout& f : layout.fields) {
        switch (f.type) {
        case FieldType::U8: out.SetNumber(f.name, in.U8()); break;
        case FieldType::U16: out.SetNumber(f.name, in.U16()); break;
        case FieldType::U32: out.SetNumber(f.name, in.U32()); break;
        case FieldType::Bytes16: out.SetBytes(f.name, in.Raw(kKeySize)); break;
        case FieldType::Ascii: out.SetText(f.name, in.Ascii()); break;
        case FieldType::Utf16: out.SetWideText(f.name, in.Utf16()); break;
        case FieldType::Rest: out.SetBytes(f.name, in.Raw(in.Remaining())); break;
        case FieldType::U16EachCount:
        case FieldType::U32EachCount: {
            std::vector<uint32_t> values;
            // Stops early once the reader fails, so a short body cannot loop through a large
            // count.
            for (uint32_t i = 0; i < count && in.Ok(); ++i)
                values.push_back(f.type == FieldType::U16EachCount ? in.U16() : in.U32());
            out.SetNumbers(f.name, std::move(values));
            break;
        }
        case FieldType::AsciiEachMax3: {
            std::vector<std::string> texts;
            // At most three texts are read, whatever the count says.
            for (uint32_t i = 0; i < std::min<uint32_t>(count, 3) && in.Ok(); ++i)
                texts.push_back(in.Ascii());
            out.SetTexts(f.name, std::move(texts));
            break;
        }
        }
        if (std::string(f.name) == "count")
            count = out.Number("count");
    }
    // Reader failures are checked once after all the fields, so the reported error is the reader's
    // own.
    if (!in.Ok())
        return Refuse(record, std::string(layout.name) + " body: " + in.Error());
    // No bytes may be left after the last field.
    if (in.Remaining() != 0)
        return Refuse(record, std::string(layout.name) + " body: " + std::to_string(in.Remaining())
                                  + " bytes left over");
    return true;
}

} // namespace servicedouble
