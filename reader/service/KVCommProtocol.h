// The reader's service client: knows the servers and their ports, chooses between
// the direct and the gateway connection, builds and enciphers every request, and
// reads every reply into the object, the reader's records or the reply store.
#pragma once

#include "PacketHeader.h"
#include "ServiceBuildTables.h"

#include <cstdint>
#include <vector>

struct CatalogRecord;
class KVCMNETComm;
class KVCMWAPComm;
class KVReplyStore;
class ReplyCursor;

class KVCommProtocol {
public:
    enum ServerKind { kLoginServer = 1, kListServer = 2, kContentServer = 3 };
    enum Mode : uint8_t { kModeGateway = 1, kModeDirect = 2 };
    static constexpr uint16_t kContentPort = 8081;
    static constexpr uint16_t kLoginPort = 8082;
    static constexpr uint16_t kListPort = 8083;
    static constexpr uint16_t kWebPort = 8085;
    static constexpr uint32_t kTransferSize = 256000;
    static constexpr uint32_t kPlainSize = 1024;
    static constexpr uint32_t kPacketSize = 2048;
    static constexpr uint32_t kKeySize = 16;
    static constexpr uint32_t kPasswordSize = 32;
    static constexpr uint32_t kMaxListedIds = 100;
    static constexpr uint32_t kUpdateChunkLength = 20480;
    // Deployment values of the service: settings read once at start.
    static const char* const kConnectionHost;
    static const char* const kRssHost;

    // Posts a request to the worker (code, two arguments, priority); 1 taken.
    using RequestPoster = int (*)(uint16_t code, uint32_t a, uint32_t b, int priority);

    // What a reader build changes in finding its servers; each build's start installs its own.
    using BuildTable = ProtocolBuildTable;
    static constexpr const BuildTable& kPocketPc = ProtocolBuildTable::kPocketPc;
    static void InstallBuildTable(const BuildTable& table) { BuildTable::Install(table); }

    static KVCommProtocol& Instance();
    // Tests: drop the object; the next Instance builds a fresh one.
    static void ResetForTests();
    virtual ~KVCommProtocol();
    KVCommProtocol(const KVCommProtocol&) = delete;
    KVCommProtocol& operator=(const KVCommProtocol&) = delete;

    // Collaborators that live in other parts of the reader.
    void SetReplyStore(KVReplyStore* store) { m_store = store; }
    static void SetRequestPoster(RequestPoster poster);

    // Connections.
    int Connect(int kind);
    void Disconnect(int kind);
    void ReadServerAddresses();
    // In direct mode, while the RSS server is unknown: the login server, then the RSS server,
    // by their host names (an unresolved name leaves 0).
    void ResolveServerHosts();
    // A device id of fewer than 9 characters is replaced by a fresh decimal one.
    static void EnsureDeviceId();
    int FindContentServer(uint32_t magazineId);

    // Credentials for the next login (mode 2 registers first); posts the login request.
    void RequestLogin(int mode, uint32_t userId, const char* password, const uint8_t* second);
    int HasListedId(uint32_t magazineId) const;
    void AddFlaggedId(uint32_t magazineId);
    void ClearFlaggedIds() { m_flaggedCount = 0; }
    // The current magazine list becomes these ids (the first kMaxListedIds of them); flag 1
    // also flags an id.
    void ReplaceListedIds(const uint32_t* ids, const uint8_t* flags, uint32_t count);

    // Packets.
    uint16_t BuildHeader(uint8_t mark, uint16_t version, uint16_t code, uint32_t userId, uint32_t bodyLength);
    int CheckStatus(uint8_t status, const uint8_t* body, uint32_t size);
    // 1 when a reply since ForgetRefusal came whole with a status that refused the request:
    // the service answered, and asking again the same way brings the same answer.
    int WasRefused() const { return m_refused; }
    void ForgetRefusal() { m_refused = 0; }
    int ReceiveAndDispatch();
    // Tests and fuzzing: reads a whole packet (header and body) as if it had just been
    // received, the way ReceiveAndDispatch does; readers may rewrite parts of its body.
    int DispatchPacket(uint8_t* packet, uint32_t length);
    int Send(const uint8_t* body, uint32_t length);

    // Requests; each answers 1 when its reply arrived and was read.
    int SendRegisterRequest();
    int SendLoginRequest();
    int SendKeepAliveRequest();
    int SendMagListRequest(uint8_t listKind, uint8_t variant);
    int SendPicturesRequest(uint8_t count, const uint32_t* ids);
    int SendCategoryRequest(uint8_t variant);
    int SendListByIdRequest(uint16_t listId, uint8_t mode);
    int SendBookListRequest(uint8_t listArgument);
    int SendUpdateChunkRequest();
    int SendAccountDataRequest();
    int SendPriceRequest(uint8_t kind, uint8_t count, const uint32_t* ids);
    int SendMagazineFlagRequest(uint32_t magazineId);
    // field1: ASCII up to 16 bytes; field2: ASCII up to 32 bytes; field3: UTF-16.
    int SendAccountUpdateRequest(const char* field1, const char* field2, const char16_t* field3);
    // phoneNumbers: count consecutive 17-byte ASCII fields (at most 3 are sent).
    int SendRecommendRequest(const char16_t* senderName, uint8_t count, const char* phoneNumbers);
    int SendMagInfoRequest(uint32_t magazineId);
    int SendPagesRequest(uint32_t magazineId, uint8_t count, const uint16_t* pages);
    int SendOpenMagazineRequest(uint32_t magazineId, uint32_t value, uint8_t flag);
    int SendCloseMagazine();
    int SendCoverRequest(uint32_t magazineId, uint8_t count, const uint16_t* pages);
    int SendMagHeaderRequest(uint32_t magazineId);
    // The magazine choice (0x810B): 1 and the service's status byte when the reply arrived.
    int SendMagazineChoiceRequest(uint16_t magazineId, uint8_t group, uint8_t value, uint8_t* status);
    // The service's suggestions (the list request in mode 3): 1 and the entries when the
    // reply arrived and read whole; they are not kept as a list.
    int SendSuggestionRequest(std::vector<CatalogRecord>* entries);

    // Replies: the body starts with the status byte.
    int ReadRegisterReply(uint8_t* body, uint32_t size);
    int ReadLoginReply(uint8_t* body, uint32_t size);
    int ReadStatusReply(uint8_t* body, uint32_t size);
    int ReadMagListReply(uint8_t* body, uint32_t size);
    int ReadListByIdReply(uint8_t* body, uint32_t size);
    int ReadCategoryReply(uint8_t* body, uint32_t size);
    int ReadBookListReply(uint8_t* body, uint32_t size);
    int ReadTextListReply(uint8_t* body, uint32_t size);
    int ReadPicturesReply(uint8_t* body, uint32_t size);
    int ReadAccountStatusReply(uint8_t* body, uint32_t size);
    int ReadAccountDataReply(uint8_t* body, uint32_t size);
    int ReadPriceReply(uint8_t* body, uint32_t size);
    int ReadUpdateChunkReply(uint8_t* body, uint32_t size);
    int ReadMagInfoReply(uint8_t* body, uint32_t size);
    int ReadOpenMagazineReply(uint8_t* body, uint32_t size);
    int ReadMagHeaderReply(uint8_t* body, uint32_t size);
    int ReadMagHeaderReply2(uint8_t* body, uint32_t size);
    int ReadPagesReply(uint8_t* body, uint32_t size);
    int ReadPageRecordReply(uint8_t* body, uint32_t size);
    int ReadPageReply(uint8_t* body, uint32_t size);
    int ReadCoverReply(uint8_t* body, uint32_t size);
    int ReadMagazineChoiceReply(uint8_t* body, uint32_t size);
    int ReadSuggestionReply(uint8_t* body, uint32_t size);

    // State the transactions read.
    uint8_t GetMode() const { return m_mode; }
    void SetMode(uint8_t mode) { m_mode = mode; }
    int IsFirstConnection() const { return m_firstConnection; }
    uint32_t GetUserId() const { return m_userId; }
    void SetUserId(uint32_t id) { m_userId = id; }
    const uint8_t* GetSessionKey() const { return m_sessionKey; }
    const uint8_t* GetRegistrationToken() const { return m_token; }
    uint32_t GetLoginServer() const { return m_loginServer; }
    void SetLoginServer(uint32_t address) { m_loginServer = address; }
    uint32_t GetListServer() const { return m_listServer; }
    void SetListServer(uint32_t address) { m_listServer = address; }
    uint32_t GetContentServer() const { return m_contentServer; }
    void SetContentServer(uint32_t address) { m_contentServer = address; }
    uint32_t GetRssServer() const { return m_rssServer; }
    uint32_t GetMagazineSession() const { return m_magazineSession; }
    uint32_t GetRefusedMagazine() const { return m_refusedMagazine; }
    uint16_t GetPageCount() const { return m_pageCount; }
    uint8_t GetFlaggedPageCount() const { return m_flaggedPageCount; }
    uint8_t GetPageBase() const { return m_pageBase; }
    uint8_t GetServerState() const { return m_serverState; }
    uint16_t GetLastSequence() const { return uint16_t(m_lastSequence); }
    uint32_t GetListCount() const { return m_listCount; }
    const uint32_t* GetListIds() const { return m_listIds; }
    uint32_t GetFlaggedCount() const { return m_flaggedCount; }
    const char* GetPassword() const { return m_password; }
    // The user id and password back to those of the saved login record.
    void RestoreSavedCredentials();
    KVCMNETComm* GetDirectConnection(int kind) const;
    KVCMWAPComm* GetGatewayConnection() const { return m_gateway; }

private:
    // The account requests go out as (the second credential cleared when there is none).
    void SetCredentials(uint32_t userId, const char* password, const uint8_t* second);
    using Reader = int (KVCommProtocol::*)(uint8_t* body, uint32_t size);
    struct ReaderEntry {
        uint16_t code;
        Reader reader;
    };

    KVCommProtocol();

    static Reader FindReader(uint16_t code);
    int ConnectFirst();
    int ConnectGateway();
    int ConnectDirect(int kind);
    uint8_t ChooseFirstMode() const;
    int TryFirstMode(uint8_t mode);
    int SendDirect(uint32_t packetLength);
    int SendGateway(uint32_t packetLength);
    // Receives one packet into the transfer buffer; total is its length.
    int ReceiveOne(uint32_t* total);
    // Checks the header of a received packet (a response of exactly that length) and
    // hands the body to the reader of its code.
    int DispatchReceived(uint8_t* packet, uint32_t total, PacketHeader* header);
    // Enciphers the plain body, sends it under a header and, unless no reply is
    // awaited, receives and reads the reply.
    int Exchange(uint16_t code, uint32_t plainLength, bool freshKey, bool awaitReply);
    int ReadListEntries(ReplyCursor& c, uint8_t count, uint32_t* ids, uint8_t* flags);
    int ReadAccountBlock(ReplyCursor& c);
    int StoreMagTable(uint8_t* table, uint32_t size);
    // The offset table of a page or cover reply: count (at most maxCount), then that
    // many u16 offsets into the body; each record runs to the next offset or the end.
    int ReadRecordTable(ReplyCursor& c, uint32_t size, uint32_t maxCount, uint32_t* starts, uint32_t* ends,
                        uint32_t* count);
    // A page record of a page reply, checked and located in the body.
    struct PageRecordSpan {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        uint16_t page = 0;  // the page number of a numbered record
    };
    // Reads the record table and checks every record before any is stored: a reply whose
    // last record is unsound stores none of them.
    int LocatePageRecords(ReplyCursor& c, const uint8_t* body, uint32_t size, bool numbered, PageRecordSpan* spans,
                          uint32_t* count);
    int StorePageRecords(ReplyCursor& c, const uint8_t* body, uint32_t size, bool numbered);
    // Reads a page reply's status and its leading u32 values, which are not used.
    // Answers 1 when the records follow; else 0 with the reader's answer in *result:
    // 1 for status 32 (nothing more to send), 0 for a refusal (131) or a failure.
    int BeginPageReply(ReplyCursor& c, const uint8_t* body, uint32_t size, uint32_t leadingValues, int* result);
    int BeginReply(ReplyCursor& c, const uint8_t* body, uint32_t size);
    void SaveLoginRecord(const char16_t* userName);
    int ReadConfigAddress(const char* text, const char* label, uint32_t* address) const;

    // A request whose reply code has another reader in the table names its own reader for
    // the time of its exchange.
    ReaderEntry m_replyOverride{};
    uint8_t m_choiceStatus = 0;
    int m_refused = 0;  // worker only: see WasRefused
    std::vector<CatalogRecord>* m_suggestions = nullptr;
    KVCMNETComm* m_direct[3] = {};
    KVCMWAPComm* m_gateway = nullptr;
    KVReplyStore* m_store = nullptr;
    uint8_t* m_transfer = nullptr;
    uint8_t* m_plain = nullptr;
    uint8_t* m_packet = nullptr;
    uint32_t m_loginServer = 0;
    uint32_t m_listServer = 0;
    uint32_t m_contentServer = 0;
    uint32_t m_rssServer = 0;
    uint32_t m_lastConnected[3] = {};
    uint32_t m_currentAddress = 0;
    uint16_t m_currentPort = 0;
    uint32_t m_userId = 0;
    uint8_t m_token[kKeySize] = {};
    uint32_t m_magazineSession = 0;
    uint32_t m_refusedMagazine = 0;
    uint8_t m_sessionKey[kKeySize] = {};
    uint16_t m_pageCount = 0;
    int m_lastSequence = 0;
    uint8_t m_header[PacketHeader::kSize] = {};
    uint32_t m_listIds[kMaxListedIds] = {};
    uint32_t m_listCount = 0;
    uint32_t m_flaggedIds[kMaxListedIds] = {};
    uint32_t m_flaggedCount = 0;
    int m_firstConnection = 1;
    char m_password[kPasswordSize + 1] = {};
    uint8_t m_secondCredential[kKeySize] = {};
    uint8_t m_flaggedPageCount = 0;
    uint8_t m_pageBase = 1;
    uint8_t m_serverState = 0;
    uint8_t m_mode = kModeDirect;
};
