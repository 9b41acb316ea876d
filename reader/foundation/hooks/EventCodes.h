// The program's own event codes, key codes, window messages and timer ids, and the codes
// the screens, the screen manager and the worker send each other. Every routed event
// carries four 32-bit values: code, first, second, tick.
#pragma once

#include <cstdint>
#include <initializer_list>

// Whether no two of the codes are equal. Each kind below is checked at compile time, so a new
// code cannot take the value another code of its kind already has.
constexpr bool CodesDistinct(std::initializer_list<uint32_t> codes)
{
    for (const uint32_t* a = codes.begin(); a != codes.end(); ++a)
        for (const uint32_t* b = a + 1; b != codes.end(); ++b)
            if (*a == *b)
                return false;
    return true;
}

enum EventCode : uint32_t {
    kEventPenDown = 0x1001,
    kEventPenUp = 0x1002,
    kEventPenMove = 0x1003,
    kEventKeyDown = 0x1004,
    kEventKeyUp = 0x1005,
    kEventRedrawAll = 0x100A,
    kEventDeleteMain = 0x100B,     // deferred: delete the main screens
    kEventDeleteViewer = 0x100C,   // deferred: delete the viewer
    kEventBackToMain = 0x100D,     // back from the viewer to the main screens
    kEventDeleteUserReg = 0x100E,  // deferred: delete the account screen
    kEventEditFocus = 0x21F9,
    kEventFirst = 0x1000,
    kEventLast = 0x1FFF,
};
static_assert(CodesDistinct({kEventPenDown, kEventPenUp, kEventPenMove, kEventKeyDown, kEventKeyUp, kEventRedrawAll,
                             kEventDeleteMain, kEventDeleteViewer, kEventBackToMain, kEventDeleteUserReg,
                             kEventEditFocus}),
              "two events share a code");

enum KeyCode : uint32_t {
    kKeyUp = 0x7000,
    kKeyDown = 0x7001,
    kKeyLeft = 0x7002,
    kKeyRight = 0x7003,
    kKeyEnter = 0x7004,
    kKeySoftLeft = 0x7005,
    kKeySoftRight = 0x7006,
    kEditFocusIn = 0x7009,
    kEditFocusOut = 0x7010,
};
static_assert(CodesDistinct({kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyEnter, kKeySoftLeft, kKeySoftRight,
                             kEditFocusIn, kEditFocusOut}),
              "two keys share a code");

// Posted to the main window; the user range is 0x0400-0x7FFF.
enum AppMessage : uint32_t {
    kMsgUserFirst = 0x0400,
    kMsgUserLast = 0x7FFF,
    kMsgUiTimer = 0x5501,         // wParam timer id, lParam interval (0 = stop)
    kMsgUiTimerExpired = 0x5502,  // wParam timer id
    kMsgClockTick = 0x5503,       // delivered directly: minute, hour
    kMsgInputPanel = 0x5005,      // wParam nonzero raises the input panel
    kMsgPurgeAndQuit = 0x6000,
    kMsgViewerRedraw = 0x5601,    // the viewer's own: repaint once the current handler has returned
    kMsgRequestFirst = 0x4000,
    kMsgRequestLast = 0x4FFF,
};
static_assert(CodesDistinct({kMsgUiTimer, kMsgUiTimerExpired, kMsgClockTick, kMsgInputPanel, kMsgPurgeAndQuit,
                             kMsgViewerRedraw}),
              "two window messages share a code");

enum TimerId : uint32_t {
    kClockTimerId = 32,
    kClockTimerInterval = 5000,
    kBusyTimerId = 1001,
};

// The requests the screens post to the worker (two 32-bit arguments and a priority).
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
static_assert(CodesDistinct({kLogin, kMagList, kCover, kReadingDownload, kBackgroundDownload, kKeepAlive, kCategories,
                             kListById, kOnlineBoard, kUpdateChunk, kActivityUpload, kBookList, kWakeUp,
                             kAccountData, kWebContent, kPrice, kMagazineFlag, kWebContentQuiet, kAccountUpdate,
                             kOpenOnline, kMissingCovers, kRecommend}),
              "two requests share a code");
}  // namespace request

// What the worker posts back to the main window (wParam, lParam as each transaction says).
namespace notify {
constexpr uint32_t kError = 0x3001;
constexpr uint32_t kRegistered = 0x3002;
constexpr uint32_t kLoggedIn = 0x3003;
constexpr uint32_t kAccountReady = 0x3004;  // the reduced build: registered, the account is on the device
constexpr uint32_t kPicturesReady = 0x3005;
constexpr uint32_t kCoverReady = 0x3006;
constexpr uint32_t kBackgroundStarted = 0x3007;
constexpr uint32_t kReadingStarted = 0x3008;
constexpr uint32_t kBackgroundPage = 0x3009;
constexpr uint32_t kReadingPage = 0x300A;
constexpr uint32_t kBackgroundComplete = 0x300B;
constexpr uint32_t kReadingComplete = 0x300C;
// A reading download has begun: the window's thread starts the home screen's view state
// over (the worker never touches it). magazine id, 0.
constexpr uint32_t kReadingBegun = 0x300D;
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
static_assert(CodesDistinct({kError, kRegistered, kLoggedIn, kAccountReady, kPicturesReady, kCoverReady,
                             kBackgroundStarted, kReadingStarted, kBackgroundPage, kReadingPage, kBackgroundComplete,
                             kReadingComplete, kReadingBegun, kDownloadListResult, kChoiceResult, kListReady,
                             kWaitedPageArrived, kListByIdReady, kAccountDataReady, kPriceReady, kOpenedOnline, kFlagResult,
                             kWebContentReady, kReadingStopped, kAccountUpdated, kMagazineRefused, kRecommendSent}),
              "two notifications share a code");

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
// The error of a background download the service refused before it brought any page: it
// cannot be fetched, and it waits until the user starts it again.
constexpr uint32_t kErrorServiceUndeliverable = 301;
}  // namespace notify

// The screen switch: what the boards post to the screen manager (KVMain) to leave, to open
// the next board or to ask for a box.
namespace screenmsg {
constexpr uint32_t kListChosen = 8520;       // list board: open the online board (0 pictures, 1 items)
constexpr uint32_t kOnlineBoardBack = 8521;  // online board: back home (the list kind it showed)
constexpr uint32_t kOpenChannels = 8523;     // list board: an RSS group was chosen
constexpr uint32_t kChannelsBack = 8524;     // channel manager: back
constexpr uint32_t kBoardLeft = 8525;        // customisation (2) or download (1) board left
constexpr uint32_t kArticleOpen = 8526;      // channel manager: an item was chosen
constexpr uint32_t kViewerBack = 8527;       // viewer: back (0 article, non-zero system message)
constexpr uint32_t kCustomizeShown = 8528;   // online board: the customisation board is up
constexpr uint32_t kEdgeRight = 8531;        // Right on the last tab
constexpr uint32_t kEdgeLeft = 8532;         // Left on the first tab
constexpr uint32_t kFormBack = 8533;         // form board: back
constexpr uint32_t kViewerArrows = 8535;     // viewer: its page arrows follow the page
constexpr uint32_t kFocusFirst = 8536;       // form board: focus its first option
constexpr uint32_t kFocusLast = 8537;        // form board: focus its last option
constexpr uint32_t kOffersAsked = 8539;      // online board: the box of a magazine's offers
constexpr uint32_t kNoticeAsked = 8540;      // online board: a one-button notice
constexpr uint32_t kPriceAsked = 8541;       // online board: the price question of a charged issue
constexpr uint32_t kBoxFirst = 8542;         // dynamic message box: first button (wParam box id)
constexpr uint32_t kBoxSecond = 8543;        // dynamic message box: second button
constexpr uint32_t kMessageChosen = 8544;    // download board: a system message was chosen
constexpr uint32_t kQuitAsked = 8546;        // main menu: right soft key with the menu closed
constexpr uint32_t kAccountAsked = 8547;     // download board: the account screen (lParam 0 or 1)
static_assert(CodesDistinct({kListChosen, kOnlineBoardBack, kOpenChannels, kChannelsBack, kBoardLeft, kArticleOpen,
                             kViewerBack, kCustomizeShown, kEdgeRight, kEdgeLeft, kFormBack, kViewerArrows,
                             kFocusFirst, kFocusLast, kOffersAsked, kNoticeAsked, kPriceAsked, kBoxFirst, kBoxSecond,
                             kMessageChosen, kQuitAsked, kAccountAsked}),
              "two screen messages share a code");
}  // namespace screenmsg
