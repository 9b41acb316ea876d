// The worker's web fetch (requests 0x4014 and 0x4018): a query text goes as the body of
// an HTTP POST to the RSS and web server's port 8085, directly or through the carrier
// gateway; the reply is kept in the query's cache file and the window is told.
#pragma once

#include <cstdint>

class KVCMWAPComm;

class KVWebFetch {
public:
    // The plain body buffer of the service client holds the query and its terminator.
    static constexpr uint32_t kMaxQuery = 1023;
    static constexpr uint32_t kRssParamSize = 20;

    // Posts a worker notification to the main window (message, wParam, lParam).
    using UiPoster = void (*)(uint32_t message, uint32_t wParam, uint32_t lParam);
    static void SetUiPoster(UiPoster poster);

    // The text that kind-2 queries send after "?reqRSS="; a text of kRssParamSize
    // characters or more (or none) leaves it empty.
    static void SetRssParam(const char* text);
    // Writes the query of a kind (terminated) into out and answers its length; 0 when
    // the query is empty or does not fit out (capacity bytes with the terminator).
    static uint32_t BuildRssUrl(const char* text, int kind, char* out, uint32_t capacity);
    // The transaction of 0x4014 and 0x4018: 1 when the reply arrived and was saved, with
    // 0x301C (kind, tag) posted; else 0 with 0x3001 (error 0 with the kind, 0x4018) posted.
    static int FetchWebContent(const char* text, int kind, int tag);

    // Tests: close the web connection and forget the parameter.
    static void ResetForTests();

private:
    static int Exchange(const char* query, uint32_t queryLength, uint8_t* buffer, uint32_t* replyLength);
    static int ConnectWeb(KVCMWAPComm* web);
    // error: 0 for the link's failures, the storage error when the reply could not be kept.
    static int Fail(int kind, uint32_t error = 0);
    static void Notify(uint32_t message, uint32_t wParam, uint32_t lParam);
};
