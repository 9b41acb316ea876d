// The request codes the screens post to the worker and the notifications the worker
// posts back to the main window.
#pragma once

#include <cstdint>

namespace request {
constexpr uint32_t kLogin = 0x4001;
constexpr uint32_t kMagList = 0x4002;
constexpr uint32_t kCover = 0x4003;
constexpr uint32_t kReadingDownload = 0x4004;
constexpr uint32_t kBackgroundDownload = 0x4005;
constexpr uint32_t kKeepAlive = 0x4008;
constexpr uint32_t kCategories = 0x400A;
constexpr uint32_t kListById = 0x400B;
constexpr uint32_t kOnlineBoard = 0x400C;
constexpr uint32_t kUpdateChunk = 0x400D;
constexpr uint32_t kActivityUpload = 0x400E;
constexpr uint32_t kBookList = 0x400F;
constexpr uint32_t kWakeUp = 0x4010;
constexpr uint32_t kAccountData = 0x4012;
constexpr uint32_t kWebContent = 0x4014;
constexpr uint32_t kPrice = 0x4015;
constexpr uint32_t kMagazineFlag = 0x4017;
constexpr uint32_t kWebContentQuiet = 0x4018;
constexpr uint32_t kAccountUpdate = 0x4019;
constexpr uint32_t kOpenOnline = 0x401A;
constexpr uint32_t kMissingCovers = 0x401B;
constexpr uint32_t kRecommend = 0x401C;
}  // namespace request

namespace notify {
constexpr uint32_t kError = 0x3001;
constexpr uint32_t kRegistered = 0x3002;
constexpr uint32_t kLoggedIn = 0x3003;
constexpr uint32_t kPicturesReady = 0x3005;
constexpr uint32_t kCoverReady = 0x3006;
constexpr uint32_t kBackgroundStarted = 0x3007;
constexpr uint32_t kReadingStarted = 0x3008;
constexpr uint32_t kBackgroundPage = 0x3009;
constexpr uint32_t kReadingPage = 0x300A;
constexpr uint32_t kBackgroundComplete = 0x300B;
constexpr uint32_t kReadingComplete = 0x300C;
constexpr uint32_t kDownloadListResult = 0x300E;
constexpr uint32_t kChoiceResult = 0x300F;
constexpr uint32_t kListReady = 0x3011;
constexpr uint32_t kWaitedPageArrived = 0x3012;
constexpr uint32_t kListByIdReady = 0x3014;
constexpr uint32_t kAccountDataReady = 0x3017;
constexpr uint32_t kPriceReady = 0x3019;
constexpr uint32_t kOpenedOnline = 0x301A;
constexpr uint32_t kFlagResult = 0x301B;
constexpr uint32_t kWebContentReady = 0x301C;
constexpr uint32_t kReadingStopped = 0x301D;
constexpr uint32_t kAccountUpdated = 0x301E;
constexpr uint32_t kMagazineRefused = 0x301F;
constexpr uint32_t kRecommendSent = 0x3020;

// The error notice: lParam is the step that failed (a login run on behalf of another request
// names the login, every web fetch names 0x4018); the low half of wParam is the last-error
// number, its high half what the failure ended: the request the worker was running, or for a
// web fetch the fetch's kind. Each screen acts only on the failures of what it asked for.
constexpr uint32_t ErrorParam(uint32_t error, uint32_t ended) { return (ended << 16) | (error & 0xFFFF); }
constexpr uint32_t ErrorNumber(uint32_t wParam) { return wParam & 0xFFFF; }
constexpr uint32_t FailedWebKind(uint32_t wParam) { return wParam >> 16; }
// The request the failure ended; a notice that does not name one ended its own step.
constexpr uint32_t FailedRequest(uint32_t wParam, uint32_t lParam)
{
    return lParam == request::kWebContentQuiet || (wParam >> 16) == 0 ? lParam : wParam >> 16;
}
// Whether the failure ended the web fetch of that kind.
constexpr bool WebFetchFailed(uint32_t wParam, uint32_t lParam, uint32_t kind)
{
    return lParam == request::kWebContentQuiet && FailedWebKind(wParam) == kind;
}

// The error of a background download (0x3001 with 0x4005) whose pass brought no page: the
// service lacks pages of it, and it waits until the user starts it again.
constexpr uint32_t kErrorServiceIncomplete = 300;
}  // namespace notify
