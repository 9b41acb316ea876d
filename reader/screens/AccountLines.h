// The account information as lines of text: the user, the two balances and the end date of
// the monthly one, the points and the traffic of this month, each line cut to its field.
#pragma once

#include <cstdint>

namespace account {

constexpr int kLines = 8;
constexpr uint32_t kLineUnits = 20;

enum Line : int {
    kName = 0,
    kId,
    kBalance,
    kMonthly,
    kMonthlyDate,  // empty without a monthly balance
    kPoints,
    kTrafficTitle,
    kTraffic,
};

// Fills the lines from the data folders' login and account block and the settings record.
// Before the account data has arrived (its last value still -1) the balances and the
// points are left out, their titles alone stand.
void FillLines(char16_t (*lines)[kLineUnits]);

}  // namespace account
