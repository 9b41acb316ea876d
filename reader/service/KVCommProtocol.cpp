// Construction, connections, packets and the dispatch of replies to their readers.
#include "KVCommProtocol.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "KVCMNETComm.h"
#include "KVCMWAPComm.h"
#include "KVFile.h"
#include "KVReplyStore.h"
#include "LastError.h"
#include "SharedByte.h"
#include "TeaCipher.h"
#include "platform/PlatformEndpoints.h"
#include "platform/PlatformServiceHosts.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The one shared object. Instance creates it on first use and ResetForTests deletes it, so a later
// Instance builds a new one.
KVCommProtocol* g_instance = nullptr;
// Stays null until SetRequestPoster is called; until then RequestLogin stores the credentials but
// posts nothing.
KVCommProtocol::RequestPoster g_poster = nullptr;

// ConnectFirst makes three tries and switches mode after each failure, e.g. direct, gateway,
// direct.
constexpr int kFirstAttempts = 3;
// At most 256 bytes of the address file are read; narrowing each UTF-16 unit to one char leaves
// 128 characters.
constexpr uint32_t kConfigBytes = 256;
constexpr uint32_t kConfigAddressMin = 8;
constexpr uint32_t kConfigAddressMax = 15;
// A stored device id of 9 or more characters is kept; a shorter one is replaced.
constexpr uint32_t kShortestDeviceId = 9;


}  // namespace

// Both host names are fetched once, during static initialisation, and never change afterwards.
const char* const KVCommProtocol::kConnectionHost = plat::ServiceHosts::ConnectionHost();
const char* const KVCommProtocol::kRssHost = plat::ServiceHosts::RssHost();

KVCommProtocol& KVCommProtocol::Instance()
{
    if (!g_instance) {
        // The device id is checked only when the object is created, not on each Instance call.
        g_instance = new KVCommProtocol();
        EnsureDeviceId();
    }
    return *g_instance;
}

void KVCommProtocol::ResetForTests()
{
    delete g_instance;
    g_instance = nullptr;
}

void KVCommProtocol::SetRequestPoster(RequestPoster poster)
{
    g_poster = poster;
}

KVCommProtocol::KVCommProtocol()
{
    // These allocations do not throw, so a buffer can be null. Send checks m_transfer and Exchange
    // checks m_plain and m_packet before using them.
    m_transfer = new (std::nothrow) uint8_t[kTransferSize]();
    m_plain = new (std::nothrow) uint8_t[kPlainSize]();
    m_packet = new (std::nothrow) uint8_t[kPacketSize]();
}

void KVCommProtocol::EnsureDeviceId()
{
    Settings& settings = AppController::Instance().GetSettings();
    // strnlen is bounded by the field size, so an id that fills the field without a terminator
    // still counts as long enough.
    if (strnlen(settings.deviceId, Settings::kDeviceIdSize) >= kShortestDeviceId)
        return;
    char id[KVCMNETComm::kUniqueIdSize] = {};
    // The id is replaced only when a new one could be made. The field is zeroed first, so a
    // shorter new id leaves no trailing characters of the old one.
    if (KVCMNETComm::MakeUniqueId(id)) {
        memset(settings.deviceId, 0, Settings::kDeviceIdSize);
        memcpy(settings.deviceId, id, strnlen(id, Settings::kDeviceIdSize));
    }
}

KVCommProtocol::~KVCommProtocol()
{
    // The slots are taken by reference so each one is reset to null as it is freed.
    for (KVCMNETComm*& c : m_direct) {
        delete c;
        c = nullptr;
    }
    delete m_gateway;
    delete[] m_transfer;
    delete[] m_plain;
    delete[] m_packet;
}

KVCMNETComm* KVCommProtocol::GetDirectConnection(int kind) const
{
    // Kinds 1 to 3 map to slots 0 to 2. Any other kind gives null, such as the 0 that ReceiveOne
    // uses for an unknown port.
    return kind >= kLoginServer && kind <= kContentServer ? m_direct[kind - 1] : nullptr;
}

// ---- Server addresses ----

int KVCommProtocol::ReadConfigAddress(const char* text, const char* label, uint32_t* address) const
{
    // The label may appear anywhere in the text. Its value runs to the next CRLF, or to the end
    // when there is none.
    const char* at = strstr(text, label);
    if (!at)
        return 0;
    at += strlen(label);
    const char* end = strstr(at, "\r\n");
    size_t length = end ? size_t(end - at) : strlen(at);
    if (length > kConfigAddressMax)
        length = kConfigAddressMax;
    if (length < kConfigAddressMin)
        return 0;
    // The buffer is one byte longer than the longest copy and starts zeroed, so ParseAddress
    // always gets a terminated string.
    char dotted[kConfigAddressMax + 1] = {};
    memcpy(dotted, at, length);
    *address = KVCMNETComm::ParseAddress(dotted);
    return 1;
}

void KVCommProtocol::ReadServerAddresses()
{
    // Gateway mode never needs server addresses. A known RSS address marks the lookup as done, so
    // the file is read at most once after it succeeds.
    if (m_mode != kModeDirect || m_rssServer != 0)
        return;
    // A build without an address file goes straight to name resolution.
    if (!ProtocolBuildTable::Installed().addressFile) {
        ResolveServerHosts();
        return;
    }
    char16_t path[kMaxPath] = {};
    uint8_t raw[kConfigBytes] = {};
    uint32_t got = 0;
    KVFile file;
    // If BuildPath or Open fails, got stays 0. The text is then empty, neither label is found, and
    // only name resolution remains.
    if (DataFolders::Instance().BuildPath(1, DataFolders::kKindIcon, u"ipconfig.ini", path) &&
        file.Open(path, KVFile::kOpenExistingRead, KVFile::kShareRead))
        got = file.Read(raw, kConfigBytes);
    file.Close();
    // UTF-16 text narrowed to its low bytes.
    char text[kConfigBytes / 2 + 1] = {};
    // Each two-byte unit gives one char while its second byte exists. So 256 bytes give 128 chars,
    // and a trailing odd byte is dropped. The last array slot stays 0 as the terminator.
    for (uint32_t i = 0; 2 * i + 1 < got; ++i)
        text[i] = char(raw[2 * i]);
    // The RSS address is looked for only when the login address parsed and is nonzero.
    if (ReadConfigAddress(text, "CONIP: ", &m_loginServer) && m_loginServer != 0)
        ReadConfigAddress(text, "RSSIP: ", &m_rssServer);
    // If the file left the RSS address at 0, the names are resolved now. That also overwrites any
    // login address taken from the file.
    ResolveServerHosts();
}

void KVCommProtocol::ResolveServerHosts()
{
    if (m_mode != kModeDirect || m_rssServer != 0)
        return;
    m_loginServer = KVCMNETComm::ResolveHost(kConnectionHost);
    // The RSS host is resolved only after the login host resolved. A failed login lookup leaves
    // both at 0, and later calls try again.
    if (m_loginServer != 0)
        m_rssServer = KVCMNETComm::ResolveHost(kRssHost);
}

int KVCommProtocol::FindContentServer(uint32_t magazineId)
{
    uint32_t address = 0;
    // On failure the previous content server address is kept.
    if (!m_store || !m_store->FindContentServer(magazineId, &address))
        return 0;
    m_contentServer = address;
    return 1;
}

// ---- Connections ----

uint8_t KVCommProtocol::ChooseFirstMode() const
{
    const Settings& s = AppController::Instance().GetSettings();
    const uint8_t type = LoadShared(s.connectionType);
    const uint8_t preference = LoadShared(s.connectionPreference);
    // The two entry types force direct mode. Otherwise a valid stored preference wins. Failing
    // that, an odd type chooses the gateway and an even type direct.
    if (type == Settings::kConnectionEntrySb || type == Settings::kConnectionEntryFi)
        return kModeDirect;
    if (preference == kModeGateway || preference == kModeDirect)
        return preference;
    return (type & 1) ? kModeGateway : kModeDirect;
}

int KVCommProtocol::TryFirstMode(uint8_t mode)
{
    m_mode = mode;
    if (mode == kModeGateway) {
        // Each try starts with a new gateway object, so a half-open one from a failed try is not
        // reused.
        delete m_gateway;
        m_gateway = new (std::nothrow) KVCMWAPComm();
        if (m_gateway && m_gateway->Connect(plat::Endpoints::GatewayAddress(), KVCMWAPComm::kGatewayPort))
            return 1;
        delete m_gateway;
        m_gateway = nullptr;
        return 0;
    }
    ReadServerAddresses();
    // The first direct connection always goes to the login server on the login port, whatever kind
    // Connect was asked for.
    m_currentAddress = m_loginServer;
    m_currentPort = kLoginPort;
    delete m_direct[0];
    m_direct[0] = new (std::nothrow) KVCMNETComm();
    if (m_direct[0] && m_direct[0]->Connect(m_loginServer, kLoginPort)) {
        // Recording the address lets ConnectDirect reuse this connection while the target address
        // stays the same.
        m_lastConnected[0] = m_loginServer;
        return 1;
    }
    delete m_direct[0];
    m_direct[0] = nullptr;
    return 0;
}

int KVCommProtocol::ConnectFirst()
{
    uint8_t mode = ChooseFirstMode();
    for (int attempt = 0; attempt < kFirstAttempts; ++attempt) {
        if (TryFirstMode(mode)) {
            // Once this is cleared, Connect picks the connection by m_mode and no longer runs this
            // loop.
            m_firstConnection = 0;
            return 1;
        }
        // Worked example: choosing direct tries direct, gateway, direct. After the third failure
        // the mode is the gateway.
        mode = mode == kModeGateway ? kModeDirect : kModeGateway;
    }
    // Each failure switches the mode, the last one too: what a later connection (and the
    // web fetch) uses is the mode the next attempt would have tried.
    m_mode = mode;
    // This replaces the kErrorConnecting code that Connect set before calling here.
    SetLastErrorCode(kErrorTimeOut);
    return 0;
}

int KVCommProtocol::ConnectGateway()
{
    if (!m_gateway)
        m_gateway = new (std::nothrow) KVCMWAPComm();
    if (!m_gateway)
        return 0;
    // A gateway that can still receive is reused. Otherwise connecting is tried twice.
    if (m_gateway->CanReceive())
        return 1;
    const uint32_t gateway = plat::Endpoints::GatewayAddress();
    return m_gateway->Connect(gateway, KVCMWAPComm::kGatewayPort) ||
           m_gateway->Connect(gateway, KVCMWAPComm::kGatewayPort);
}

int KVCommProtocol::ConnectDirect(int kind)
{
    KVCMNETComm*& c = m_direct[kind - 1];
    if (!c)
        c = new (std::nothrow) KVCMNETComm();
    if (!c)
        return 0;
    // An existing connection is reused only for the same address and only while it can still send.
    // Otherwise it connects again, with a second try if the first fails.
    if (m_currentAddress == m_lastConnected[kind - 1] && c->CanSend())
        return 1;
    if (!c->Connect(m_currentAddress, m_currentPort) && !c->Connect(m_currentAddress, m_currentPort))
        return 0;
    m_lastConnected[kind - 1] = m_currentAddress;
    return 1;
}

int KVCommProtocol::Connect(int kind)
{
    // Set before any work, so every failure below that sets no code of its own reports a
    // connection error.
    SetLastErrorCode(kErrorConnecting);
    if (!ProtocolBuildTable::Installed().addressFile)
        ResolveServerHosts();
    switch (kind) {
    case kLoginServer: m_currentAddress = m_loginServer; m_currentPort = kLoginPort; break;
    case kListServer: m_currentAddress = m_listServer; m_currentPort = kListPort; break;
    case kContentServer: m_currentAddress = m_contentServer; m_currentPort = kContentPort; break;
    default: return 0;
    }
    // The first connection ignores kind; see TryFirstMode.
    if (m_firstConnection)
        return ConnectFirst();
    return m_mode == kModeGateway ? ConnectGateway() : ConnectDirect(kind);
}

void KVCommProtocol::Disconnect(int kind)
{
    // Only direct connections are dropped; the gateway is left as it is.
    if (kind < kLoginServer || kind > kContentServer)
        return;
    delete m_direct[kind - 1];
    m_direct[kind - 1] = nullptr;
}

// ---- Credentials and listed magazines ----

void KVCommProtocol::SetCredentials(uint32_t userId, const char* password, const uint8_t* second)
{
    // The buffer holds one byte more than the copy can fill and is zeroed first, so a 32-character
    // password still ends in a terminator.
    memset(m_password, 0, sizeof m_password);
    if (password)
        strncpy(m_password, password, kPasswordSize);
    m_userId = userId;
    if (second)
        memcpy(m_secondCredential, second, kKeySize);
    else
        memset(m_secondCredential, 0, kKeySize);
}

void KVCommProtocol::RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second)
{
    if (!password)
        return;
    // Mode 2 clears the user id before the request is posted.
    SetCredentials(mode == 2 ? 0 : userId, password, second);
    if (g_poster)
        g_poster(request::kLogin, uint32_t(mode), 0, 1);
}

int KVCommProtocol::HasListedId(uint32_t magazineId) const
{
    // The list searched is the flagged ids, not m_listIds.
    for (uint32_t i = 0; i < m_flaggedCount; ++i) {
        if (m_flaggedIds[i] == magazineId)
            return 1;
    }
    return 0;
}

void KVCommProtocol::AddFlaggedId(uint32_t magazineId)
{
    // Duplicate ids, and any id added after 100 are stored, are silently ignored.
    if (!HasListedId(magazineId) && m_flaggedCount < kMaxListedIds)
        m_flaggedIds[m_flaggedCount++] = magazineId;
}

// ---- Packets ----

uint16_t KVCommProtocol::BuildHeader(uint8_t mark, uint16_t version, uint16_t code, uint32_t userId,
                                     uint32_t bodyLength)
{
    // The full rand value is kept, but only its low 16 bits go into the header. ReceiveAndDispatch
    // compares replies against those same 16 bits.
    m_lastSequence = rand();
    PacketHeader h;
    h.mark = mark;
    h.version = version;
    h.code = code;
    h.sequence = uint16_t(m_lastSequence);
    h.userId = userId;
    h.bodyLength = bodyLength;
    // The header is only stored here. Send copies it in front of the body, so BuildHeader must run
    // before each Send.
    h.Write(m_header);
    return h.sequence;
}

int KVCommProtocol::CheckStatus(uint8_t status, const uint8_t* body, uint32_t size)
{
    switch (status) {
    case 0: m_serverState = 1; return 1;
    case 1:
        // Redirect: subtype 1 names the list server, 2 the content server.
        if (body && size >= 6) {
            // The address is read little-endian from bytes 2 to 5. Example: bytes {1, 2, 0x0A, 0,
            // 0, 0x7F} set the content server to 0x7F00000A. The caller still gets 0, so the
            // request counts as failed.
            const uint32_t address = uint32_t(body[2]) | uint32_t(body[3]) << 8 | uint32_t(body[4]) << 16 |
                                     uint32_t(body[5]) << 24;
            if (body[1] == 1)
                m_listServer = address;
            else if (body[1] == 2)
                m_contentServer = address;
        }
        return 0;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 16:
        SetLastErrorCode(status);
        return 0;
    // These codes record an error but still let the reply be read.
    case 32: case 131: SetLastErrorCode(status); return 1;
    case 128: m_serverState = 3; return 1;
    case 129: m_serverState = 2; return 1;
    case 130: m_serverState = 0; return 1;
    // Any status not listed is treated as a timeout.
    default: SetLastErrorCode(kErrorTimeOut); return 0;
    }
}

int KVCommProtocol::SendDirect(uint32_t packetLength)
{
    int kind = 0;
    // The current port chooses the connection slot. Connect sets the port together with the
    // address.
    switch (m_currentPort) {
    case kLoginPort: kind = kLoginServer; break;
    case kListPort: kind = kListServer; break;
    case kContentPort: kind = kContentServer; break;
    default: return 0;
    }
    KVCMNETComm* c = m_direct[kind - 1];
    return c && c->SendAll(m_transfer, packetLength);
}

int KVCommProtocol::SendGateway(uint32_t packetLength)
{
    if (!m_gateway)
        return 0;
    // Before the login server's address is known the gateway is told its name.
    const int built = m_currentPort == kLoginPort && m_loginServer == 0
                          ? m_gateway->BuildHeadForHost(kConnectionHost, kLoginPort, packetLength)
                          : m_gateway->BuildHead(m_currentAddress, m_currentPort, packetLength);
    const uint32_t headLength = built ? uint32_t(strlen(m_gateway->GetHead())) : 0;
    // The gateway head must be non-empty and must fit in the transfer buffer in front of the
    // packet.
    if (!headLength || headLength > kTransferSize - packetLength)
        return 0;
    // Head, header and body go out in one send.
    memmove(m_transfer + headLength, m_transfer, packetLength);
    m_gateway->CopyHead(m_transfer, headLength);
    return m_gateway->SendAll(m_transfer, headLength + packetLength);
}

int KVCommProtocol::Send(const uint8_t* body, uint32_t length)
{
    // The limit keeps room for the packet header and the largest gateway head. That way
    // SendGateway's size check sees enough space.
    if (!body || length == 0 || !m_transfer || length > kTransferSize - PacketHeader::kSize - KVCMWAPComm::kHeadSize)
        return 0;
    memcpy(m_transfer, m_header, PacketHeader::kSize);
    memcpy(m_transfer + PacketHeader::kSize, body, length);
    const uint32_t packetLength = PacketHeader::kSize + length;
    return m_mode == kModeGateway ? SendGateway(packetLength) : SendDirect(packetLength);
}

int KVCommProtocol::ReceiveOne(uint32_t* total)
{
    if (m_mode == kModeGateway)
        return m_gateway && m_gateway->ReceivePacket(m_transfer, total);
    const int kind = m_currentPort == kLoginPort ? kLoginServer
                     : m_currentPort == kListPort ? kListServer
                     : m_currentPort == kContentPort ? kContentServer
                                                     : 0;
    KVCMNETComm* c = GetDirectConnection(kind);
    return c && c->ReceivePacket(m_transfer, total);
}

KVCommProtocol::Reader KVCommProtocol::FindReader(uint16_t code)
{
    // Several reply codes share ReadStatusReply or ReadAccountStatusReply. A code that is not
    // listed returns null, so dispatch reports failure.
    static const ReaderEntry kReaders[] = {
        {0x8002, &KVCommProtocol::ReadRegisterReply},      {0x8004, &KVCommProtocol::ReadLoginReply},
        {0x8008, &KVCommProtocol::ReadStatusReply},        {0x8102, &KVCommProtocol::ReadMagListReply},
        {0x8104, &KVCommProtocol::ReadPicturesReply},      {0x810C, &KVCommProtocol::ReadAccountStatusReply},
        {0x810E, &KVCommProtocol::ReadCategoryReply},      {0x8112, &KVCommProtocol::ReadListByIdReply},
        {0x8114, &KVCommProtocol::ReadTextListReply},      {0x8116, &KVCommProtocol::ReadUpdateChunkReply},
        {0x8118, &KVCommProtocol::ReadBookListReply},      {0x8122, &KVCommProtocol::ReadAccountDataReply},
        {0x8126, &KVCommProtocol::ReadPriceReply},         {0x8128, &KVCommProtocol::ReadStatusReply},
        {0x8130, &KVCommProtocol::ReadAccountStatusReply}, {0x8132, &KVCommProtocol::ReadStatusReply},
        {0x8134, &KVCommProtocol::ReadStatusReply},        {0x8202, &KVCommProtocol::ReadMagInfoReply},
        {0x8204, &KVCommProtocol::ReadStatusReply},        {0x8206, &KVCommProtocol::ReadPageRecordReply},
        {0x8208, &KVCommProtocol::ReadPagesReply},         {0x8210, &KVCommProtocol::ReadPageReply},
        {0x8212, &KVCommProtocol::ReadOpenMagazineReply},  {0x8218, &KVCommProtocol::ReadCoverReply},
        {0x8220, &KVCommProtocol::ReadMagHeaderReply},     {0x8222, &KVCommProtocol::ReadMagHeaderReply2},
    };
    for (const ReaderEntry& e : kReaders) {
        if (e.code == code)
            return e.reader;
    }
    return nullptr;
}

int KVCommProtocol::DispatchReceived(uint8_t* packet, uint32_t total, PacketHeader* header)
{
    // The packet must hold at least a full header and must fit in the transfer buffer.
    if (!packet || total < PacketHeader::kSize || total > kTransferSize)
        return 0;
    header->Read(packet);
    const uint32_t bodyLength = total - PacketHeader::kSize;
    // The gateway hands over whatever the HTTP body held, so its mark is checked here; a
    // direct reply's mark only where the build's link checks it as well.
    const bool markChecked = m_mode == kModeGateway || KVCMNETComm::GetBuildTable().checkResponseMark;
    // The declared body length must match the received length exactly, so a truncated or padded
    // packet is rejected.
    if ((markChecked && header->mark != PacketHeader::kResponseMark) || header->bodyLength != bodyLength)
        return 0;
    // While a request has set an override for this reply code, the override reader is used instead
    // of the table.
    const Reader reader = m_replyOverride.reader && m_replyOverride.code == header->code ? m_replyOverride.reader
                                                                                          : FindReader(header->code);
    return reader && (this->*reader)(packet + PacketHeader::kSize, bodyLength) ? 1 : 0;
}

int KVCommProtocol::DispatchPacket(uint8_t* packet, uint32_t length)
{
    PacketHeader header;
    return DispatchReceived(packet, length, &header);
}

int KVCommProtocol::ReceiveAndDispatch()
{
    PacketHeader header;
    uint32_t total = 0;
    if (!ReceiveOne(&total) || !DispatchReceived(m_transfer, total, &header))
        return 0;
    // Only the low 16 bits are compared. A reply whose sequence differs has already been read, and
    // exactly one more packet is then received.
    if (header.sequence == uint16_t(m_lastSequence))
        return 1;
    // That was the reply to an earlier request; the reply to this one comes next.
    return ReceiveOne(&total) && DispatchReceived(m_transfer, total, &header) ? 1 : 0;
}

int KVCommProtocol::Exchange(uint16_t code, uint32_t plainLength, bool freshKey, bool awaitReply)
{
    // An empty body is rejected, as are buffers that failed to allocate.
    if (plainLength == 0 || !m_packet || !m_plain)
        return 0;
    // The key starts zeroed, so a unique id shorter than 16 characters leaves the rest of the key
    // as zeros.
    uint8_t key[kKeySize] = {};
    uint32_t keyLength = 0;
    if (freshKey) {
        // A fresh key per registration or login travels in clear before the ciphertext.
        char id[KVCMNETComm::kUniqueIdSize] = {};
        if (!KVCMNETComm::MakeUniqueId(id))
            return 0;
        memcpy(key, id, strnlen(id, kKeySize));
        // In clear form the key comes first in the packet, and the ciphertext is written after it.
        memcpy(m_packet, key, kKeySize);
        keyLength = kKeySize;
    } else {
        memcpy(key, m_sessionKey, kKeySize);
    }
    uint32_t cipherLength = 0;
    // The padded size plus the key is checked against the packet buffer before encrypting, so the
    // ciphertext cannot overrun it.
    if (TeaPaddedLength(plainLength) + keyLength > kPacketSize ||
        !TeaFeedbackEncrypt(m_plain, plainLength, key, m_packet + keyLength, &cipherLength))
        return 0;
    // Code 0x8001 goes out with user id 0. The body length counts both the clear key and the
    // ciphertext.
    BuildHeader(PacketHeader::kRequestMark, PacketHeader::kVersion, code, code == 0x8001 ? 0 : m_userId,
                cipherLength + keyLength);
    if (!Send(m_packet, cipherLength + keyLength))
        return 0;
    if (awaitReply)
        return ReceiveAndDispatch();
    // The gateway answers every POST, even when the server sends nothing back; that
    // answer must not be taken for the next request's reply.
    if (m_mode == kModeGateway && m_gateway)
        m_gateway->Close();
    // Without an awaited reply, success means only that the packet was sent.
    return 1;
}
