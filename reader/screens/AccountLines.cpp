/*
 * Fills the account screen's fixed set of text lines from the data folders' user name, id and
 * account block, and from the settings' traffic counter. Every line is emptied first, then starts
 * with its UI text title, and values are appended through cut helpers that stop at kLineUnits.
 */
#include "AccountLines.h"

#include "AccountStatus.h"
#include "AppController.h"
#include "DataFolders.h"
#include "HomeCommon.h"
#include "Settings.h"
#include "SharedByte.h"
#include "TextCut.h"

namespace account {

void FillLines(char16_t (*lines)[kLineUnits])
{
    for (int i = 0; i < kLines; ++i)
        lines[i][0] = 0;
    DataFolders& folders = DataFolders::Instance();
    AccountStatus block;
    folders.GetAccountStatus(&block);
    const Settings& settings = AppController::Instance().GetSettings();
    const auto start = [lines](int line, int text) { CopyCut(lines[line], home::UiText(text), kLineUnits); };
    const auto add = [lines](int line, const char16_t* text) { AppendCut(lines[line], text, kLineUnits); };
    const auto number = [lines](int line, uint32_t value) { home::AppendDecimal(lines[line], kLineUnits, value); };
    start(kName, 48);
    add(kName, folders.GetUserName() ? folders.GetUserName() : u"");
    start(kId, 49);
    number(kId, folders.GetUserId());
    start(kBalance, 51);
    start(kMonthly, 52);
    start(kPoints, 108);
    start(kTrafficTitle, 53);
    // A last value of -1 marks account data not yet received, so the balances and points are
    // appended only after it has changed.
    if (block.last != -1) {
        home::AppendPrice(lines[kBalance], kLineUnits, block.first);
        home::AppendPrice(lines[kMonthly], kLineUnits, block.second);
        number(kPoints, uint32_t(block.last));
    }
    // A non-zero monthly balance adds its end date in parentheses, with the year, month and day
    // each followed by its UI text.
    if (block.second != 0) {
        add(kMonthlyDate, u"(");
        number(kMonthlyDate, block.date.year);
        add(kMonthlyDate, home::UiText(114));
        number(kMonthlyDate, block.date.month);
        add(kMonthlyDate, home::UiText(115));
        number(kMonthlyDate, block.date.day);
        add(kMonthlyDate, home::UiText(116));
        add(kMonthlyDate, home::UiText(117));
        add(kMonthlyDate, u")");
    }
    // The same counter is shown twice, as whole mebibytes and then whole kibibytes: 3,145,728
    // bytes gives "3M(3072K)".
    number(kTraffic, LoadShared(settings.trafficCounter) / 1048576);
    add(kTraffic, u"M(");
    number(kTraffic, LoadShared(settings.trafficCounter) / 1024);
    add(kTraffic, u"K)");
}

}  // namespace account
