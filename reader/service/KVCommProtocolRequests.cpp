// The request builders: one plain body per command, enciphered and sent by Exchange.
#include "KVCommProtocol.h"

#include "AppController.h"
#include "DataFolders.h"
#include "KVFile.h"
#include "RequestBody.h"

#include <cstring>

namespace {

// Each phone number fills a fixed 17-byte field in the packed phoneNumbers argument, and at most
// three are written.
constexpr uint32_t kPhoneFieldSize = 17;
constexpr uint32_t kMaxPhoneNumbers = 3;
constexpr uint32_t kField1Size = 16;
constexpr uint32_t kField2Size = 32;
constexpr uint8_t kBookListLastByte = 10;  // fixed value that closes the kind-5 list request

// Settings are fetched from the AppController singleton on each request.
Settings& CurrentSettings()
{
    return AppController::Instance().GetSettings();
}

}  // namespace

// Register sends the device id, client type, password and client word. Register and login are the
// only requests in this file that pass true as the third argument to Exchange.
int KVCommProtocol::SendRegisterRequest()
{
    const Settings& s = CurrentSettings();
    RequestBody b(m_plain, kPlainSize);
    b.String(s.deviceId, Settings::kDeviceIdSize);
    b.Dword(AppController::Instance().ReadClientType());
    b.String(m_password, kPasswordSize);
    b.Word(s.clientWord);
    return Exchange(0x8001, b.Length(), true, true);
}

// Login sends back the token stored by the register reply, together with the installed version and
// m_mode.
int KVCommProtocol::SendLoginRequest()
{
    const Settings& s = CurrentSettings();
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Word(s.clientWord);
    b.Word(s.installedVersion);
    b.Bytes(m_token, kKeySize);
    b.Byte(s.screenClass);
    b.Byte(m_mode);
    b.String(m_password, kPasswordSize);
    return Exchange(0x8003, b.Length(), true, true);
}

// The keep-alive carries only the user id.
int KVCommProtocol::SendKeepAliveRequest()
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    return Exchange(0x8007, b.Length(), false, true);
}

// Uses the same request code as the suggestion request, which sends kind 0 and mode 3 in these two
// bytes.
int KVCommProtocol::SendMagListRequest(uint8_t listKind, uint8_t variant)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(listKind);
    b.Byte(variant);
    return Exchange(0x8101, b.Length(), false, true);
}

// A count of 0 succeeds without any exchange. Otherwise ids must hold count entries, each sent as
// a dword.
int KVCommProtocol::SendPicturesRequest(uint8_t count, const uint32_t* ids)
{
    if (count == 0)
        return 1;  // no picture missing: nothing to ask for
    if (!ids)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(count);
    for (uint32_t i = 0; i < count; ++i)
        b.Dword(ids[i]);
    return Exchange(0x8103, b.Length(), false, true);
}

int KVCommProtocol::SendCategoryRequest(uint8_t variant)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(variant);
    return Exchange(0x810D, b.Length(), false, true);
}

// Served by the reduced build only: the list of kind 5.
int KVCommProtocol::SendBookListRequest(uint8_t listArgument)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(listArgument);
    b.Word(0);
    b.Byte(kBookListLastByte);
    return Exchange(0x8117, b.Length(), false, true);
}

// The mode byte is sent before the list id.
int KVCommProtocol::SendListByIdRequest(uint16_t listId, uint8_t mode)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(mode);
    b.Word(listId);
    return Exchange(0x8111, b.Length(), false, true);
}

// Asks for the next chunk, starting at the current size of _update.pkg, so a download resumes
// where the part file ends; ReadUpdateChunkReply writes the answer at the offset the reply names.
// It fails if the path cannot be built or the file cannot be opened.
int KVCommProtocol::SendUpdateChunkRequest()
{
    char16_t path[kMaxPath] = {};
    KVFile file;
    if (!DataFolders::Instance().BuildPath(1, DataFolders::kKindInstall, u"_update.pkg", path) ||
        !file.Open(path, KVFile::kOpenAlwaysRead, KVFile::kShareReadWrite))
        return 0;
    const uint32_t offset = file.GetSize();
    file.Close();
    const Settings& s = CurrentSettings();
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Word(s.clientWord);
    b.Word(s.installedVersion);
    b.Word(s.newestVersion);
    b.Dword(offset);
    b.Dword(kUpdateChunkLength);
    return Exchange(0x8115, b.Length(), false, true);
}

int KVCommProtocol::SendAccountDataRequest()
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    return Exchange(0x8121, b.Length(), false, true);
}

// ids may be null only when count is 0.
int KVCommProtocol::SendPriceRequest(uint8_t kind, uint8_t count, const uint32_t* ids)
{
    if (count && !ids)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Byte(kind);
    b.Byte(count);
    for (uint32_t i = 0; i < count; ++i)
        b.Dword(ids[i]);
    return Exchange(0x8125, b.Length(), false, true);
}

int KVCommProtocol::SendMagazineFlagRequest(uint32_t magazineId)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Dword(magazineId);
    return Exchange(0x8129, b.Length(), false, true);
}

// Two fixed fields of 16 and 32 bytes, then a wide string.
int KVCommProtocol::SendAccountUpdateRequest(const char* field1, const char* field2, const char16_t* field3)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.String(field1, kField1Size);
    b.String(field2, kField2Size);
    b.WString(field3);
    return Exchange(0x8131, b.Length(), false, true);
}

// phoneNumbers is read as packed 17-byte fields: number i starts at i × 17, so the third starts at
// 34. count is sent as given, and fields are written for at most the first three.
int KVCommProtocol::SendRecommendRequest(const char16_t* senderName, uint8_t count, const char* phoneNumbers)
{
    if (count && !phoneNumbers)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.WString(senderName);
    b.Byte(count);
    for (uint32_t i = 0; i < count && i < kMaxPhoneNumbers; ++i)
        b.String(phoneNumbers + i * kPhoneFieldSize, kPhoneFieldSize);
    return Exchange(0x8133, b.Length(), false, true);
}

int KVCommProtocol::SendMagInfoRequest(uint32_t magazineId)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Dword(magazineId);
    return Exchange(0x8201, b.Length(), false, true);
}

// The session comes first, then the user id, the magazine id and the page numbers. A count of 0 or
// missing pages is refused before anything is sent.
int KVCommProtocol::SendPagesRequest(uint32_t magazineId, uint8_t count, const uint16_t* pages)
{
    if (count == 0 || !pages)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_magazineSession);
    b.Dword(m_userId);
    b.Dword(magazineId);
    b.Byte(count);
    for (uint32_t i = 0; i < count; ++i)
        b.Word(pages[i]);
    return Exchange(0x8207, b.Length(), false, true);
}

int KVCommProtocol::SendOpenMagazineRequest(uint32_t magazineId, uint32_t value, uint8_t flag)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Dword(value);
    b.Dword(magazineId);
    b.Byte(flag);
    return Exchange(0x8211, b.Length(), false, true);
}

// With no open session, nothing is sent. The session is cleared after the exchange whatever its
// result, and this is the only request here that passes false as the fourth argument of Exchange.
int KVCommProtocol::SendCloseMagazine()
{
    if (m_magazineSession == 0)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Dword(m_magazineSession);
    const int sent = Exchange(0x8213, b.Length(), false, false);
    m_magazineSession = 0;
    return sent;
}

// Unlike the pages request, no session is sent.
int KVCommProtocol::SendCoverRequest(uint32_t magazineId, uint8_t count, const uint16_t* pages)
{
    if (count == 0 || !pages)
        return 0;
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_userId);
    b.Dword(magazineId);
    b.Byte(count);
    for (uint32_t i = 0; i < count; ++i)
        b.Word(pages[i]);
    return Exchange(0x8217, b.Length(), false, true);
}

// Uses the same session-first order as the pages request.
int KVCommProtocol::SendMagHeaderRequest(uint32_t magazineId)
{
    RequestBody b(m_plain, kPlainSize);
    b.Dword(m_magazineSession);
    b.Dword(m_userId);
    b.Dword(magazineId);
    return Exchange(0x8221, b.Length(), false, true);
}
