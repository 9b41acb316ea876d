// The numbers of the texts the code chooses between by what happened or what is asked:
// screen texts of "textres.dat" (uitext) and tips of "tip.txt" (tip). A text a board simply
// shows in its one place keeps its number there.
#pragma once

namespace uitext {
constexpr int kMarkAdd = 8;        // bookmark menu: add
constexpr int kMarkDelete = 9;     // bookmark menu: delete
constexpr int kBack = 10;          // the RSS screens' back button
constexpr int kBackButton = 94;    // a message box's second button
constexpr int kOk = 95;            // a message box's first button
constexpr int kTimedOut = 97;      // login failed: the server did not answer in time
constexpr int kBadAddress = 101;   // login failed: no usable server address
constexpr int kLinkFailed = 135;   // the link failed for any other reason: try again
}  // namespace uitext

namespace tip {
constexpr int kFetching = 2;         // a list is being fetched
constexpr int kLoading = 3;          // the channels or the messages are being fetched
constexpr int kPageLoading = 10;     // an article or a message is being fetched
constexpr int kOpenFailed = 46;      // the magazine file could not be opened
constexpr int kFlagError = 48;       // the magazine's charge could not be settled
constexpr int kOffers = 49;          // the offers box's question
constexpr int kCurrency = 56;        // after an amount
constexpr int kSaving = 71;          // before the saving of an offer
constexpr int kOfferName = 68;       // an offer's name
constexpr int kConnecting = 72;      // the link is being made
constexpr int kQuitAsked = 77;       // "quit the program?"
constexpr int kBadLogin = 79;        // the stored login was refused as wrong
constexpr int kLoginRefused = 81;    // the account is refused
constexpr int kFetchFailed = 88;     // a fetch failed
constexpr int kOnline = 89;          // the reader went on line
constexpr int kOffline = 90;         // the reader went off line
constexpr int kUpdating = 91;        // a list is being brought up to date
constexpr int kStorageFull = 106;    // no room left on the storage
constexpr int kStorageLocked = 107;  // a folder that cannot be written
}  // namespace tip
