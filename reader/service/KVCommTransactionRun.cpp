// The request table: which transaction each request code runs, and the transactions
// that log in, keep the link alive, fetch lists, pictures, prices and account data and
// send the account update, the flag request and the recommendation.
#include "KVCommTransaction.h"

#include "AppController.h"
#include "DataFolders.h"
#include "EventCodes.h"
#include "KVCachedLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVReplyFiles.h"
#include "LastError.h"
#include "SharedByte.h"
#include "StringHelpers.h"
#include "TextCut.h"

#include <algorithm>
#include <cstring>

namespace {

KVCommProtocol& Protocol()
{
    return KVCommProtocol::Instance();
}

// The ids of the protocol's current magazine list that the device lacks (has answers 0).
uint32_t ListedIdsWithout(int (*has)(uint32_t), uint32_t* ids)
{
    // Keeps the listed order and stops at kMaxListedIds, so ids must hold that many entries. For
    // example, a list of five ids where has answers 1 for the second and fourth gives 3, with the
    // first, third and fifth ids in that order.
    KVCommProtocol& protocol = KVCommProtocol::Instance();
    uint32_t count = 0;
    for (uint32_t i = 0; i < protocol.GetListCount() && count < KVCommProtocol::kMaxListedIds; ++i)
        if (!has(protocol.GetListIds()[i]))
            ids[count++] = protocol.GetListIds()[i];
    return count;
}

// The kind the suggestion request is posted with (the wire request asks for kind 0).
constexpr uint32_t kSuggestionKind = 9;

// Login uses this stamp for MarkLogin and its month check, and SendKeepAlive uses it for
// MarkActivity.
DateStamp Now()
{
    DateStamp now;
    KVFile::GetNow(&now);
    return now;
}

}  // namespace

int KVCommTransaction::FetchWeb(const RequestRecord& r)
{
    // Without the feeds linked in there is nothing to fetch web content with.
    const WebFetch fetch = GetWebFetch();
    const char* text = GetRequestText(r.arg1);
    // With no fetch hook or no request text the request still answers 1, the same as a success, so
    // no error is posted.
    if (!fetch || !text)
        return 1;
    // arg2 packs two byte values: bits 16 to 23 go first and bits 0 to 7 second. For example,
    // 0x00030005 passes 3 and 5.
    return fetch(text, int((r.arg2 >> 16) & 0xFF), int(r.arg2 & 0xFF));
}

// Each row maps a request code to a lambda that unpacks arg1 and arg2 into the transaction's
// parameters, with an optional Check method after it. The recommend, online board and book list
// rows ask GetBuildTable() first and answer 1 without running when the build leaves that feature
// out.
const KVCommTransaction::RequestRow KVCommTransaction::kRequestRows[] = {
    {request::kLogin, [](KVCommTransaction& w, const RequestRecord& r) { return w.Login(int(r.arg1)); }},
    {request::kReadingDownload,
     [](KVCommTransaction& w, const RequestRecord& r) { return w.DownloadForReading(r.arg1, r.arg2); },
     &KVCommTransaction::CheckReadingFile},
    {request::kBackgroundDownload,
     [](KVCommTransaction& w, const RequestRecord& r) { return w.ContinueDownload(r.arg1, r.arg2); },
     &KVCommTransaction::CheckBackgroundFile},
    {request::kMagList, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchMagList(r.arg1, r.arg2); },
     &KVCommTransaction::CheckMagList},
    {request::kCover, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchCover(r.arg1); },
     &KVCommTransaction::CheckCover},
    {request::kKeepAlive, [](KVCommTransaction& w, const RequestRecord&) { return w.SendKeepAlive(); }},
    {request::kCategories, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchCategories(r.arg1); },
     &KVCommTransaction::CheckCategories},
    {request::kListById, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchListById(r.arg1, r.arg2); },
     &KVCommTransaction::CheckListById},
    {request::kUpdateChunk, [](KVCommTransaction& w, const RequestRecord&) { return w.DownloadUpdate(); }},
    {request::kActivityUpload, [](KVCommTransaction& w, const RequestRecord&) { return w.RunActivityUpload(); }},
    {request::kAccountData, [](KVCommTransaction& w, const RequestRecord&) { return w.FetchAccountData(); },
     &KVCommTransaction::CheckAccountData, true},
    {request::kPrice, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchPrice(r.arg1, r.arg2); }},
    {request::kMagazineFlag, [](KVCommTransaction& w, const RequestRecord& r) { return w.RequestMagazineFlag(r.arg1); }},
    {request::kAccountUpdate, [](KVCommTransaction& w, const RequestRecord&) { return w.UpdateAccount(); }},
    {request::kOpenOnline, [](KVCommTransaction& w, const RequestRecord& r) { return w.DownloadMagazine(r.arg1); }},
    {request::kMissingCovers,
     [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchMissingCovers(r.arg1, r.arg2); }},
    {request::kRecommend,
     [](KVCommTransaction& w, const RequestRecord&) { return GetBuildTable().recommend ? w.SendRecommend() : 1; }},
    {request::kOnlineBoard,
     [](KVCommTransaction& w, const RequestRecord& r) {
         return GetBuildTable().ownRequests ? w.SubmitMagazineChoice(r.arg1, r.arg2) : 1;
     }},
    {request::kBookList,
     [](KVCommTransaction& w, const RequestRecord& r) {
         return GetBuildTable().ownRequests ? w.FetchMagazineListKind5(r.arg1) : 1;
     },
     &KVCommTransaction::CheckBookList},
    {request::kWebContent, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchWeb(r); },
     &KVCommTransaction::CheckWebCache, false, true},
    {request::kWebContentQuiet, [](KVCommTransaction& w, const RequestRecord& r) { return w.FetchWeb(r); },
     &KVCommTransaction::CheckWebCache, false, true},
    // Only wakes the worker.
    {request::kWakeUp, nullptr},
};

// A linear scan in table order, so a code listed twice would always resolve to its first row. An
// unknown code gives nullptr.
const KVCommTransaction::RequestRow* KVCommTransaction::FindRequestRow(uint32_t code)
{
    for (const RequestRow& row : kRequestRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

int KVCommTransaction::RunBuiltIn(const RequestRecord& r)
{
    const RequestRow* row = FindRequestRow(r.code);
    // An unknown code and a row without a run function (kWakeUp) both answer 1, so they end as
    // done requests.
    return row && row->run ? row->run(*this, r) : 1;
}

// ---- helpers ---------------------------------------------------------------------------

void KVCommTransaction::ReportError(uint32_t requestCode)
{
    // A request that failed because the storage refused what arrived says so, not the network.
    if (const uint32_t storage = StorageErrorOfLastFileChange())
        SetLastErrorCode(storage);
    // The running request's code is read under m_state and the lock is released before Notify. The
    // error parameter then pairs the last error code with the running request, while the third
    // argument names the request that failed.
    uint32_t running;
    {
        std::lock_guard<std::mutex> lock(m_state);
        running = m_running.code;
    }
    // GetLastErrorCode comes after the storage override above, so a storage refusal wins over
    // whatever the network left behind.
    Notify(notify::kError, notify::ErrorParam(GetLastErrorCode(), running), requestCode);
}

// Returns 1 when the link is up. Otherwise it posts the error under the caller's request code and
// answers 0.
int KVCommTransaction::ConnectOrReport(int kind, uint32_t requestCode)
{
    if (Protocol().Connect(kind))
        return 1;
    ReportError(requestCode);
    return 0;
}

// Login(1) runs only when KeepAlive answers 0. Mode 1 skips the registration step that mode 2
// adds.
int KVCommTransaction::EnsureLogin()
{
    // A failed login has posted its own error.
    return KeepAlive() || Login(1);
}

// ---- login and keep-alive --------------------------------------------------------------

// A login that fails leaves the service client with the account of the session that worked
// (the one saved), not with the refused one: the requests that follow, and the logins the
// worker makes again on its own, go out as that account.
int KVCommTransaction::LoginFailed()
{
    ReportError(request::kLogin);
    Protocol().RestoreSavedCredentials();
    // Always 0, so each failure branch in Login can end with return LoginFailed().
    return 0;
}

// Mode 2 registers first and announces kRegistered before logging in; any other mode logs in
// directly. A failed connection, registration or login all end in LoginFailed, and a successful
// login always ends with kLoggedIn.
int KVCommTransaction::Login(int mode)
{
    KVCommProtocol& protocol = Protocol();
    if (!protocol.Connect(KVCommProtocol::kLoginServer))
        return LoginFailed();
    if (mode == 2) {
        if (!protocol.SendRegisterRequest())
            return LoginFailed();
        Notify(notify::kRegistered, 0, 0);
    }
    Settings& settings = AppController::Instance().GetSettings();
    const bool lean = GetBuildTable().leanLogin;
    if (!protocol.SendLoginRequest()) {
        const uint32_t error = GetLastErrorCode();
        // Only a refusal, and only outside lean builds, marks the device offline. A failure of the
        // link leaves onlineState as it was.
        if (!lean && IsLoginRefusal(error))
            StoreShared(settings.onlineState, uint8_t(Settings::kOnlineOffline));
        return LoginFailed();
    }
    StoreShared(settings.onlineState, uint8_t(Settings::kOnlineLoggedIn));
    protocol.Disconnect(KVCommProtocol::kLoginServer);
    // The user's folder may have changed with the user id.
    KVDownloadList::Load();
    // Starts each session with an empty flagged list, which RequestMagazineFlag then fills.
    protocol.ClearFlaggedIds();
    const DateStamp now = Now();
    MarkLogin(now);
    const uint8_t mode2 = protocol.GetMode();
    StoreShared(settings.connectionType, mode2);
    // Lean builds stop here: the connection preference and the monthly traffic counter stay
    // untouched.
    if (lean) {
        Notify(notify::kLoggedIn, 0, 0);
        return 1;
    }
    const uint8_t preference = LoadShared(settings.connectionPreference);
    // A preference of 0 takes the mode just reported. Values 1 to 10 move up by 10, so 3 becomes
    // 13, and anything from 11 upward stays, so the shift happens only once.
    if (preference == 0)
        StoreShared(settings.connectionPreference, mode2);
    else if (preference < 11)
        StoreShared(settings.connectionPreference, uint8_t(preference + 10));
    // The counter resets only when the month changes. For example, a stored month of 4 and a login
    // in month 5 stores 5 and sets the counter to 0; a second login in month 5 keeps the count.
    if (LoadShared(settings.loginMonth) != now.month) {
        StoreShared(settings.loginMonth, now.month);
        StoreShared(settings.trafficCounter, uint32_t(0));
    }
    Notify(notify::kLoggedIn, 0, 0);
    return 1;
}

int KVCommTransaction::SendKeepAlive()
{
    KVCommProtocol& protocol = Protocol();
    // On success the activity time is stamped and the login link dropped. A failure is posted
    // under the login request code, not the keep-alive code.
    if (protocol.Connect(KVCommProtocol::kLoginServer) && protocol.SendKeepAliveRequest()) {
        MarkActivity(Now());
        protocol.Disconnect(KVCommProtocol::kLoginServer);
        return 1;
    }
    ReportError(request::kLogin);
    return 0;
}

// ---- lists, pictures, prices -----------------------------------------------------------

int KVCommTransaction::FetchMagList(uint32_t listKind, uint32_t variant)
{
    // Variant 3 goes to FetchSuggestions, which logs in on its own and reports nothing on failure.
    if (variant == 3 && GetBuildTable().suggestions)
        return FetchSuggestions();
    if (!EnsureLogin() || !ConnectOrReport(KVCommProtocol::kListServer, request::kMagList))
        return 0;
    // Variants other than 1, 2 and 3 log in and connect but fetch nothing, and still answer 1.
    if (variant != 1 && variant != 2)
        return 1;
    KVCommProtocol& protocol = Protocol();
    int ok = 0;
    if (variant == 2) {
        // A reply cached since the last login serves again; reading it anew also refills
        // the protocol's current list.
        char16_t path[kMaxPath] = {};
        std::vector<uint8_t> body;
        ok = KVCachedLists::CachePath(int(listKind), 2, path) && KVCachedLists::IsFresh(path, 0, 0) &&
             KVCachedLists::ReadBody(path, &body) && protocol.ReadMagListReply(body.data(), uint32_t(body.size()));
    }
    // Variant 1 always sends the request. Variant 2 sends it only when any cache step failed and
    // ok stayed 0.
    if (!ok && !protocol.SendMagListRequest(uint8_t(listKind), uint8_t(variant))) {
        ReportError(request::kMagList);
        return 0;
    }
    // Two list notes go out: the first right after the list, the second after covers and prices
    // were asked for. The results of those two fetches do not change the answer.
    Notify(notify::kListReady, listKind, variant);
    FetchMissingCovers(listKind, variant);
    FetchMissingPrices(0);
    Notify(notify::kListReady, listKind, variant + GetBuildTable().listPhaseStep);
    // The first list after each login brings the service's suggestions along.
    if (GetBuildTable().suggestions && !m_suggestionsFetched.load())
        PostRequest(request::kMagList, kSuggestionKind, 3, 3);
    return 1;
}

int KVCommTransaction::FetchCategories(uint32_t variant)
{
    if (!EnsureLogin())
        return 0;
    if (!Protocol().Connect(KVCommProtocol::kListServer) || !Protocol().SendCategoryRequest(uint8_t(variant))) {
        ReportError(request::kCategories);
        return 0;
    }
    // Categories are announced on the list note with phase 4.
    Notify(notify::kListReady, variant, 4);
    return 1;
}

int KVCommTransaction::FetchListById(uint32_t listId, uint32_t mode)
{
    if (!EnsureLogin())
        return 0;
    if (!Protocol().Connect(KVCommProtocol::kListServer) ||
        !Protocol().SendListByIdRequest(uint16_t(listId), uint8_t(mode))) {
        ReportError(request::kListById);
        return 0;
    }
    // Only mode 3 fetches missing covers, with 0 and 0 as the note's parameters.
    if (mode == 3)
        FetchMissingCovers(0, 0);
    FetchMissingPrices(0);
    Notify(notify::kListByIdReady, listId, 0);
    return 1;
}

int KVCommTransaction::FetchMissingCovers(uint32_t a, uint32_t b)
{
    KVCommProtocol& protocol = Protocol();
    uint32_t ids[KVCommProtocol::kMaxListedIds];
    const uint32_t count = ListedIdsWithout(&KVReplyFiles::HasPicture, ids);
    // Nothing missing answers 1 before any login or connection. A failed pictures request answers
    // 0 without posting an error, unlike a failed connection.
    if (count == 0)
        return 1;
    if (!EnsureLogin() || !ConnectOrReport(KVCommProtocol::kListServer, request::kMissingCovers))
        return 0;
    if (!protocol.SendPicturesRequest(uint8_t(count), ids))
        return 0;
    Notify(notify::kPicturesReady, a, b);
    return 1;
}

// Sends on whatever link is already open and does no login of its own, so callers run it after
// connecting. A failure is not reported.
int KVCommTransaction::FetchMissingPrices(uint8_t kind)
{
    uint32_t ids[KVCommProtocol::kMaxListedIds];
    const uint32_t count = ListedIdsWithout(&KVReplyFiles::HasPriceRecord, ids);
    if (count == 0)
        return 1;
    return Protocol().SendPriceRequest(kind, uint8_t(count), ids);
}

int KVCommTransaction::FetchPrice(uint32_t magazineId, uint32_t kind)
{
    if (!EnsureLogin())
        return 0;
    // A single-id price request: count 1 with the address of magazineId as the id list.
    if (!Protocol().Connect(KVCommProtocol::kListServer) || !Protocol().SendPriceRequest(uint8_t(kind), 1, &magazineId)) {
        ReportError(request::kPrice);
        return 0;
    }
    Notify(notify::kPriceReady, 0, 0);
    return 1;
}

int KVCommTransaction::FetchCover(uint32_t magazineId)
{
    if (!EnsureLogin() || !Protocol().FindContentServer(magazineId))
        return 0;
    if (!ConnectOrReport(KVCommProtocol::kContentServer, request::kCover))
        return 0;
    // The cover is taken from the local file when it can be, and requested only when extraction
    // answers 0. kCoverReady is posted in both cases.
    if (!KVReplyFiles::ExtractCover(magazineId)) {
        const uint16_t cover = 1;
        if (!Protocol().SendCoverRequest(magazineId, 1, &cover)) {
            ReportError(request::kCover);
            return 0;
        }
    }
    Notify(notify::kCoverReady, magazineId, 0);
    return 1;
}

// ---- account, flag, recommendation, update ---------------------------------------------

int KVCommTransaction::FetchAccountData()
{
    if (!EnsureLogin())
        return 0;
    if (!Protocol().Connect(KVCommProtocol::kListServer) || !Protocol().SendAccountDataRequest()) {
        ReportError(request::kAccountData);
        return 0;
    }
    Notify(notify::kAccountDataReady, 0, 0);
    // The fetched flag is set only after the data has been announced.
    m_accountFetched.store(1);
    return 1;
}

int KVCommTransaction::RequestMagazineFlag(uint32_t magazineId)
{
    if (!EnsureLogin())
        return 0;
    KVCommProtocol& protocol = Protocol();
    if (!protocol.Connect(KVCommProtocol::kListServer) || !protocol.SendMagazineFlagRequest(magazineId)) {
        ReportError(request::kMagazineFlag);
        return 0;
    }
    const uint8_t state = protocol.GetServerState();
    // States 1 and 2 both add the id to the flagged list. State 1 also clears m_openMagazine, so
    // the next OpenOnServer for that magazine sends its open request again instead of returning
    // early.
    if (state == 1 || state == 2)
        protocol.AddFlaggedId(magazineId);
    if (state == 1)
        m_openMagazine = 0;
    Notify(notify::kFlagResult, state, magazineId);
    return 1;
}

int KVCommTransaction::UpdateAccount()
{
    if (!EnsureLogin())
        return 0;
    // The fields are copied under m_state so the send runs without the lock, and a new
    // RequestAccountUpdate can overwrite them in the meantime. The 33 characters of field3 match
    // the CopyCut limit used when they are stored.
    char field1[sizeof m_accountField1];
    char field2[sizeof m_accountField2];
    char16_t field3[33];
    {
        std::lock_guard<std::mutex> lock(m_state);
        std::memcpy(field1, m_accountField1, sizeof field1);
        std::memcpy(field2, m_accountField2, sizeof field2);
        std::memcpy(field3, m_accountField3, sizeof field3);
    }
    if (!Protocol().Connect(KVCommProtocol::kListServer) || !Protocol().SendAccountUpdateRequest(field1, field2, field3)) {
        ReportError(request::kAccountUpdate);
        return 0;
    }
    DataFolders& folders = DataFolders::Instance();
    // accountText is cleared first, then takes at most its own size from field1. A text that fills
    // it has no terminator, the same form RequestAccountUpdate reads back.
    folders.ChangePrivateSettings([&field1](PrivateSettings& priv) {
        std::memset(priv.accountText, 0, sizeof priv.accountText);
        std::memcpy(priv.accountText, field1, std::min(sizeof priv.accountText, std::strlen(field1)));
    });
    // The local password, user name and login are changed only after the service accepted the
    // update.
    folders.SetPassword(field2);
    folders.SetUserName(field3);
    folders.SaveLogin();
    Notify(notify::kAccountUpdated, 0, 0);
    return 1;
}

int KVCommTransaction::SendRecommend()
{
    if (!EnsureLogin())
        return 0;
    char16_t name[sizeof m_recommendName / sizeof(char16_t)];
    char numbers[3 * 17];
    uint8_t count;
    {
        std::lock_guard<std::mutex> lock(m_state);
        // Copied under the lock for the same reason as in UpdateAccount: RequestRecommend may
        // refill these fields while this runs.
        std::memcpy(name, m_recommendName, sizeof name);
        std::memcpy(numbers, m_recommendNumbers, sizeof numbers);
        count = m_recommendCount;
    }
    if (!Protocol().Connect(KVCommProtocol::kListServer) || !Protocol().SendRecommendRequest(name, count, numbers)) {
        ReportError(request::kRecommend);
        return 0;
    }
    Notify(notify::kRecommendSent, 0, 0);
    return 1;
}

// Any failed step answers 0 without posting an error.
int KVCommTransaction::DownloadUpdate()
{
    // One chunk per idle step; no notification either way.
    return EnsureLogin() && Protocol().Connect(KVCommProtocol::kListServer) && Protocol().SendUpdateChunkRequest();
}

int KVCommTransaction::RequestRecommend(const char16_t* name, uint32_t count, const char* numbers)
{
    // A name of more than 25 characters is refused, so CopyCut's limit of 26 keeps it whole with
    // its terminator.
    if (!name || !numbers || count == 0 || WStrLen(name) > 25)
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_state);
        std::memset(m_recommendName, 0, sizeof m_recommendName);
        CopyCut(m_recommendName, name, 26);
        // At most three numbers are kept, each read as 17 bytes from numbers with byte 16 forced
        // to 0. For example, count 5 keeps 3 and reads bytes 0 to 50, so the caller must supply 17
        // bytes per kept number.
        m_recommendCount = uint8_t(count < 3 ? count : 3);
        std::memset(m_recommendNumbers, 0, sizeof m_recommendNumbers);
        for (uint32_t i = 0; i < m_recommendCount; ++i) {
            std::memcpy(m_recommendNumbers[i], numbers + 17 * i, 17);
            m_recommendNumbers[i][16] = 0;
        }
    }
    return PostRequest(request::kRecommend, 0, 0, 2);
}

int KVCommTransaction::RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3)
{
    // At least one field must be given. Each missing one is filled from the stored settings,
    // password or user name, or becomes empty when none is stored.
    if (!field1 && !field2 && !field3)
        return 0;
    DataFolders& folders = DataFolders::Instance();
    // A copy: the worker may be storing the text of an earlier change.
    PrivateSettings stored;
    folders.CopyPrivateSettings(&stored);
    {
        std::lock_guard<std::mutex> lock(m_state);
        std::memset(m_accountField1, 0, sizeof m_accountField1);
        std::memset(m_accountField2, 0, sizeof m_accountField2);
        std::memset(m_accountField3, 0, sizeof m_accountField3);
        if (field1)
            CopyAnsiBounded(m_accountField1, field1, sizeof m_accountField1);
        else  // the stored text fills its 16 bytes without a terminator
            std::memcpy(m_accountField1, stored.accountText, PrivateSettings::kAccountTextSize);
        const char* password = folders.GetPassword();
        CopyAnsiBounded(m_accountField2, field2 ? field2 : (password ? password : ""), sizeof m_accountField2);
        const char16_t* name = field3 ? field3 : folders.GetUserName();
        CopyCut(m_accountField3, name ? name : u"", 33);
    }
    // The posted request runs UpdateAccount, which sends the fields stored just above.
    return PostRequest(request::kAccountUpdate, 0, 0, 2);
}
