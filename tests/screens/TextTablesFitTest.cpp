// Every text of the three tables (UI texts, tips, help) laid out in the box where a screen
// shows it, with the screen's own wrapping, on each screen size that shows it: a text longer
// than its box loses its end on screen (the help's reading topic once stopped in the middle of
// a sentence). Measured with the built-in font and, where one is installed, the CJK font the
// reader draws with. A new text must be given its place here before it can pass.
#include "KVMainMenu.h"
#include "NewMagBoard.h"
#include "HighLevelReducedLayout.h"
#include "ReducedLayout.h"
#include "ScreenTestSetUp.h"
#include "UIDYMessageBox.h"
#include "UIMessage.h"
#include "WrappedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Table { Ui, Tip, Help };
enum Screens : uint8_t { kFull = 1, kReduced = 2, kBoth = 3 };

// Where a text stands: the rectangle its lines must stay inside, the font size, and the space
// between lines the screen uses (-1: the wrapping's own).
struct Box {
    const char* where;
    int32_t w, h;
    uint8_t size;
    int32_t spacing = -1;
    uint8_t flag = 0;  // the text style's flag
};

struct Shown {
    Table table;
    std::vector<int> numbers;
    uint8_t screens;
    Box box;
};

constexpr int32_t kLine12 = 14;  // one line of a 12-pixel text, with the room the screens give it
constexpr int32_t kLine14 = 16;

Box MessageBoxText()
{
    const Rect& s = UIMessage::kPocketPc.status;
    return {"message box text", s.w, s.h, 12};
}
Box ChoiceBoxText()
{
    const Rect& r = UIDYMessageBox::kPocketPc.longText;
    return {"price question text", r.w, r.h, 12, 5};
}
Box OfferBoxText()
{
    const Rect& r = UIDYMessageBox::kPocketPc.offerText;
    return {"offer box text", r.w, r.h, 12, 5};
}
Box ReducedMessageBoxText()
{
    return {"message box text (176)", reduced::message::kStatus.w, reduced::message::kStatus.h, 12};
}
Box ReducedChoiceBoxText()
{
    return {"price question text (176)", reduced::choice::kLongText.w, reduced::choice::kLongText.h, 12, 5};
}
Box BoxButton()
{
    return {"box button caption", UIMessage::kPocketPc.buttonW, UIMessage::kPocketPc.buttonH, 12};
}
Box MenuRow()
{
    const KVMainMenu::BuildTable& m = KVMainMenu::kPocketPc;
    // The row's picture stands at its left; the caption has the rest of the row.
    return {"main menu row", m.menuW - 7, m.itemH, 12};
}
Box BusyCaption()
{
    const KVMainMenu::BuildTable& m = KVMainMenu::kPocketPc;
    return {"busy caption on the menu bar", m.exitButtonX - 2 - m.busyX - 20, 22, 12};
}
Box ReducedBusyCaption()
{
    return {"busy caption on the menu bar (176)", reduced::kExitButtonX - 2 - reduced::kBusyX - 20, 22, 12};
}
Box ShelfNotice()
{
    // The shelf's notice box is 90 wide with its text 3 pixels in from each side; it grows
    // downwards with its lines, and three of them still stand clear of the page's buttons.
    return {"shelf notice box", 90 - 2 * 3, 3 * 17, 12};
}
Box HomeStatus()
{
    return {"status line of the home boards", 161, 25, 12};
}
// The online board's message: one line in the full builds, wrapped in the reduced one.
Box OnlineMessage()
{
    const Rect& r = NewMagBoard::kPocketPc.messageText;
    return {"online board message", r.w, kLine12, 12};
}
Box ReducedOnlineMessage()
{
    const Rect& r = reduced::kMagMessageText;
    return {"online board message (176)", r.w, r.h, 12};
}
Box CoverPlaceholder()
{
    const Rect& r = NewMagBoard::kPocketPc.placeholder;
    return {"cover placeholder", r.w, r.h, 12};
}
Box ViewerStatus()
{
    // The box of layout rectangle 1 (8, 105, 224, 40) with its text from x 70.
    return {"viewer status", 232 - 70, 40, 12};
}

// Where the screens of the full builds (240 x 320) and the reduced build (176 x 220) show each
// text. Boxes named after a control take that control's size; a text drawn at a point has the
// room up to the next thing on its line.
std::vector<Shown> Places()
{
    const Box soft{"soft key label", 36, 18, 12};
    const Box tab{"tab caption", 41, 18, 12};
    // Account labels are followed by their value 64 pixels further right.
    const Box fieldLabel{"account field label", 64, 16, 13};
    const Box formTitle{"form title", 240 - 70, kLine14, 14};
    const Box formMessage{"form message", 160, kLine14, 14};
    const Box settingsLabel{"option label", 70, 25, 12};
    const Box optionChoice{"option choice", 120 / 2 - 16, kLine12, 12};
    const Box detailLine{"cover detail line", 110, kLine12, 12};
    const Box rowLabel{"download row label", 60, kLine12, 12};
    const Box treeRow{"issue tree row", 120 - 20, 12 + 2, 12};
    const Box markRow{"bookmark menu row", 80, kLine12, 12};
    const Box accountMessage{"account screen message", 220, 3 * kLine12, 12};
    const Box accountHint{"account field hint", 240 - 10, kLine12, 12};
    const Box helpTopic{"help topic row", 55 - 15, kLine12, 12};
    const Box reducedRow{"explanation row label (176)", reduced_options::kRowLabelW, reduced_options::kRowLabelH, 12};
    const Box accountTitle{"account screen title", 240 - 2 * 10, 16, 13};
    const Box reducedTitle{"account screen title (176)", 176 - 2 * 8, 16, 14};
    const Box accountButton{"account soft button caption", 36 - 6, 21, 12};
    const Box reducedAccountMessage{"account screen hint (176)", reduced::account::kHintLine.w,
                                    reduced::account::kHintLine.h, 12};
    // The result's reminder stands in the page's title style (size 14, flag 1).
    const Box reducedAccountResult{"account screen result (176)", reduced::account::kResultLine.w,
                                   reduced::account::kResultLine.h, 14, -1, 1};
    const Box reducedStatus{"viewer status (176)", reduced::kViewerStatus.w - 4, reduced::kViewerStatus.h, 12};

    std::vector<Shown> places = {
        // UI texts.
        {Table::Ui, {10, 43}, kBoth, soft},
        {Table::Ui, {94, 95}, kBoth, BoxButton()},
        {Table::Ui, {119, 22, 23, 24, 25}, kBoth, tab},
        {Table::Ui, {132, 30, 122}, kFull, MenuRow()},
        {Table::Ui, {0, 2, 33}, kBoth, soft},
        {Table::Ui, {118}, kBoth, BusyCaption()},
        {Table::Ui, {5, 7, 59, 60, 61, 62, 30, 31}, kBoth, optionChoice},
        {Table::Ui, {54, 55, 56, 58}, kBoth, settingsLabel},
        {Table::Ui, {47}, kBoth, formTitle},
        {Table::Ui, {124}, kFull, formMessage},
        {Table::Ui, {8, 9, 16}, kBoth, markRow},
        {Table::Ui, {15, 89, 90, 91, 121, 26, 27}, kBoth, rowLabel},
        {Table::Ui, {139}, kFull, {"offline list row", 100, kLine12, 12}},
        {Table::Ui, {34, 36, 37, 38, 114, 115, 116, 117}, kBoth, detailLine},
        {Table::Ui, {39, 40, 41, 42}, kFull, treeRow},
        {Table::Ui, {86, 87, 88}, kFull, {"edition choice", 70, kLine12, 12}},
        {Table::Ui, {48, 49, 50, 51, 52, 53, 64, 65, 66, 108}, kBoth, fieldLabel},
        {Table::Ui, {63, 70, 103, 113, 137, 143, 145}, kFull, accountTitle},
        {Table::Ui, {63, 70, 103, 113, 137, 143, 145}, kReduced, reducedTitle},
        {Table::Ui, {31, 92, 93, 94, 95, 112, 127}, kBoth, accountButton},
        {Table::Ui, {74, 123, 125, 126, 129, 134}, kBoth, accountHint},
        {Table::Ui, {73, 103, 104, 123, 124, 125, 126, 128, 134, 136, 140}, kFull, accountMessage},
        {Table::Ui, {73, 103, 104, 123, 124, 125, 126, 134, 136, 140}, kReduced, reducedAccountMessage},
        {Table::Ui, {128}, kReduced, reducedAccountResult},
        {Table::Ui, {97, 101, 107, 135}, kFull, MessageBoxText()},
        {Table::Ui, {135}, kFull, ShelfNotice()},
        {Table::Ui, {97, 101, 107, 135}, kReduced, ReducedMessageBoxText()},
        // Tips.
        {Table::Tip, {0, 1, 2, 3, 4, 10, 23, 27, 32, 33, 55, 72, 78, 91}, kBoth, BusyCaption()},
        {Table::Tip, {0, 1, 2, 3, 4, 10, 23, 27, 32, 33, 55, 72, 78, 91}, kReduced, ReducedBusyCaption()},
        {Table::Tip, {79, 81, 88, 89, 90, 106, 107, 108}, kFull, ShelfNotice()},
        {Table::Tip, {7}, kFull, {"saved note", 100, 50, 12}},
        {Table::Tip, {26, 27, 43}, kFull, CoverPlaceholder()},
        {Table::Tip, {28, 29, 30, 31, 42, 44, 45, 48, 53, 54, 79, 81, 88, 89, 90, 99}, kBoth, HomeStatus()},
        {Table::Tip, {28, 29, 31, 33, 42, 44, 45, 48, 99, 106, 107}, kFull, OnlineMessage()},
        {Table::Tip, {28, 29, 31, 33, 42, 44, 45, 48, 53, 88, 99, 106, 107}, kReduced, ReducedOnlineMessage()},
        {Table::Tip, {29, 48}, kFull, ViewerStatus()},
        {Table::Tip, {108, 109}, kFull, HomeStatus()},  // a magazine the service cannot complete or deliver
        {Table::Tip, {106, 107}, kBoth, HomeStatus()},  // storage refusals: the status boxes,
        {Table::Tip, {106, 107}, kFull, ViewerStatus()},  // the viewer's status line
        {Table::Tip, {106, 107}, kFull, MessageBoxText()},  // and the online board's box
        {Table::Tip, {29, 48}, kReduced, reducedStatus},
        {Table::Tip, {38, 39, 40, 41, 76}, kReduced, reducedRow},
        {Table::Tip, {73, 74, 75}, kReduced, {"help topic row (176)", 26, 16, 12}},
        {Table::Tip, {47, 58, 60, 61, 62}, kBoth, detailLine},
        {Table::Tip, {49}, kFull, OfferBoxText()},
        {Table::Tip, {63, 64, 65, 66, 67, 73, 74, 75}, kFull, MenuRow()},
        {Table::Tip, {82}, kFull, MenuRow()},
        {Table::Tip, {77}, kFull, MessageBoxText()},
        {Table::Tip, {77}, kReduced, ReducedMessageBoxText()},
        {Table::Tip, {84, 85, 86, 87}, kFull, formTitle},
        {Table::Tip, {92, 93, 94, 97, 98, 33}, kFull, formMessage},
        {Table::Tip, {104, 105}, kFull, {"form field label", 50, 20, 12}},
        {Table::Tip, {46, 63}, kBoth, {"system message box", 200, 4 * kLine12, 12}},
        // Help: the topics, and each block in its box, cut where the next block of its page
        // begins (the blocks of the first topic stand 18 pixels apart).
        {Table::Help, {0, 1, 2, 3, 4, 5}, kFull, helpTopic},
        {Table::Help, {6}, kFull, {"help block", 162, 126, 12}},
        {Table::Help, {7}, kFull, {"help block", 162, 68 - 16, 12}},
        {Table::Help, {8}, kFull, {"help block", 162, 88 - 68, 12}},
        {Table::Help, {9}, kFull, {"help block", 162, 35, 12}},
        {Table::Help, {10}, kFull, {"help block", 170, 17, 12}},
        {Table::Help, {11, 12}, kFull, {"help block", 170, 18, 12}},
        {Table::Help, {13}, kFull, {"help block", 174, 88 - 70, 12}},
        {Table::Help, {16}, kFull, {"help block", 155, 175 - 88, 12}},
        {Table::Help, {17}, kFull, {"help block", 155, 16, 12}},
        {Table::Help, {18}, kFull, {"help block", 155, 90, 12}},
        {Table::Help, {19, 20}, kFull, {"help block", 162, 16, 12}},
        {Table::Help, {21}, kFull, {"help block", 162, 32, 12}},
        {Table::Help, {22}, kFull, {"help block", 162, 96, 12}},
        {Table::Help, {23}, kFull, {"help block", 162, 80, 12}},
        {Table::Help, {24}, kFull, {"help block", 162, 80, 12}},
    };
    return places;
}

// Texts shown together: the price question and the offer rows, with the longest values.
struct Composed {
    const char* what;
    uint8_t screens;
    Box box;
    std::function<std::u16string()> text;
    std::vector<int> tips;  // the tips it is made of
};

const char16_t* Tip(int n)
{
    return AppController::Instance().GetTipText(n);
}

// The price question as the viewer and the online board compose it at run time: the price,
// its unit, and the shortage's ending when the account cannot pay. Asked with prices of every
// length, since where the lines break moves with them.
std::vector<Composed> PriceQuestions()
{
    const std::vector<int> question{100, 56, 101, 102};
    const struct {
        const char* what;
        uint8_t screens;
        Box box;
    } boxes[] = {{"price question", kFull, ChoiceBoxText()},
                 {"price question", kReduced, ReducedChoiceBoxText()},
                 {"viewer charge question", kFull, MessageBoxText()},
                 {"viewer charge question", kReduced, ReducedMessageBoxText()}};
    std::vector<Composed> out;
    for (const auto& b : boxes)
        for (const char16_t* price : {u"0.50", u"2.50", u"12.00", u"257.55", u"9999.99"})
            for (bool short_ : {false, true}) {
                const std::u16string p = price;
                out.push_back({b.what, b.screens, b.box,
                               [p, short_] {
                                   std::u16string text = Tip(100);
                                   text += p;
                                   text += Tip(56);
                                   if (short_) {
                                       text += u',';
                                       text += Tip(101);
                                       text += Tip(102);
                                   }
                                   return text;
                               },
                               question});
            }
    return out;
}

std::vector<Composed> ComposedTexts()
{
    const auto offerRow = [] {
        return std::u16string(Tip(70)) + u"257.55" + Tip(56) + u"(" + Tip(71) + u"257.55" + Tip(56) + u")";
    };
    const auto explanation = [] { return std::u16string(Tip(35)) + Tip(36) + Tip(37); };
    std::vector<Composed> composed = PriceQuestions();
    const std::vector<Composed> others = {
        {"offer row", kFull, {"offer row", int32_t(UIDYMessageBox::kPocketPc.offerPriceW), 2 * kLine12, 12}, offerRow,
         {68, 69, 70, 56, 71}},
        // The reduced build's offer rows hold a price of up to 99.99 and a saving of up to 9.99.
        {"offer row", kReduced, {"offer row (176)", int32_t(reduced::choice::kOfferPriceW), kLine12, 12},
         [] { return u"99.99" + std::u16string(Tip(56)) + u"(" + Tip(71) + u"9.99" + Tip(56) + u")"; }, {71, 56}},
        {"offer name", kReduced, {"offer name (176)", int32_t(reduced::choice::kOfferNameW), kLine12, 12},
         [] { return std::u16string(Tip(68)); }, {68}},
        {"online board time-out message", kFull, OnlineMessage(),
         [] { return std::u16string(AppController::Instance().GetUiText(135)).substr(0, 9); }, {}},
        {"options explanation", kReduced, {"explanation", 139, 110, 12}, explanation, {35, 36, 37}},
    };
    composed.insert(composed.end(), others.begin(), others.end());
    return composed;
}

class TextTablesFitTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpScreenTest(m_dir); }
    void TearDown() override
    {
        plat::TextRenderer::Instance().UseEngine(plat::TextRenderer::Engine::Builtin);
        EndScreenTest();
    }

    static const char16_t* Text(Table table, int n)
    {
        AppController& app = AppController::Instance();
        switch (table) {
        case Table::Ui: return app.GetUiText(n);
        case Table::Tip: return app.GetTipText(n);
        default: return app.GetHelpText(n);
        }
    }
    static const char* Name(Table table)
    {
        return table == Table::Ui ? "UI text" : table == Table::Tip ? "tip" : "help text";
    }
    // The numbers of the table's texts that are not empty.
    static std::vector<int> Numbers(Table table)
    {
        std::vector<int> out;
        const char16_t* pastTheEnd = Text(table, 1 << 20);
        for (int n = 0;; ++n) {
            const char16_t* t = Text(table, n);
            if (!t || t == pastTheEnd)
                break;
            if (*t)
                out.push_back(n);
        }
        return out;
    }
    // Whether the whole text is laid out inside the box.
    static bool Fits(const std::u16string& text, const Box& box)
    {
        KVScreenImage surface(240, 320);
        const TextStyle style{box.size, box.flag, 17, 17, 17, 0};
        uint32_t consumed = 0;
        MeasureWrappedText(nullptr, &surface, Rect{0, 0, box.w, box.h}, &style, 0, text.c_str(), &consumed, 0,
                           uint32_t(text.size()), box.spacing, 0, 0, nullptr);
        return consumed >= text.size();
    }
    // Whether a wrapped line of the text in the box would start with a closing mark (a full stop,
    // a comma, a closing bracket), which a reader takes for a stray character.
    static bool LeavesAMarkAlone(const std::u16string& text, const Box& box)
    {
        static const std::u16string kClosing = u"\u3002\uff0c,.\u3001\uff1a:\uff1b;\uff01!\uff1f?\uff09)";
        KVScreenImage surface(240, 320);
        const TextStyle style{box.size, box.flag, 17, 17, 17, 0};
        for (uint32_t start = 0; start < text.size();) {
            uint32_t consumed = 0;
            MeasureWrappedText(nullptr, &surface, Rect{0, 0, box.w, box.size}, &style, 0, text.c_str(), &consumed,
                               start, 0, box.spacing, 0, 0, nullptr);
            if (consumed == 0)
                return false;  // a line the box cannot hold: the fit check reports it
            start += consumed;
            while (start < text.size() && (text[start] == u' ' || text[start] == u'\r' || text[start] == u'\n'))
                ++start;
            if (start < text.size() && kClosing.find(text[start]) != std::u16string::npos)
                return true;
        }
        return false;
    }
    // Whether the text wraps in the box with one character alone on its last line ("试" under
    // "获取失败,请稍后重"), which reads as a stray mark rather than the end of the sentence.
    static bool LeavesLastCharacterAlone(const std::u16string& text, const Box& box)
    {
        KVScreenImage surface(240, 320);
        const TextStyle style{box.size, box.flag, 17, 17, 17, 0};
        uint32_t lines = 0, lastLength = 0;
        for (uint32_t start = 0; start < text.size();) {
            uint32_t consumed = 0;
            MeasureWrappedText(nullptr, &surface, Rect{0, 0, box.w, box.size}, &style, 0, text.c_str(), &consumed,
                               start, 0, box.spacing, 0, 0, nullptr);
            if (consumed == 0)
                return false;
            ++lines;
            lastLength = 0;
            for (uint32_t i = start; i < start + consumed; ++i)
                lastLength += text[i] != u' ' && text[i] != u'\r' && text[i] != u'\n';
            start += consumed;
            while (start < text.size() && (text[start] == u' ' || text[start] == u'\r' || text[start] == u'\n'))
                ++start;
        }
        return lines > 1 && lastLength == 1 && box.h >= 2 * box.size;
    }
    // The lines the text wraps to in the box, as the screen breaks them.
    static std::vector<std::u16string> WrappedLines(const std::u16string& text, const Box& box)
    {
        KVScreenImage surface(240, 320);
        const TextStyle style{box.size, box.flag, 17, 17, 17, 0};
        std::vector<std::u16string> lines;
        for (uint32_t start = 0; start < text.size();) {
            uint32_t consumed = 0;
            MeasureWrappedText(nullptr, &surface, Rect{0, 0, box.w, box.size}, &style, 0, text.c_str(), &consumed,
                               start, 0, box.spacing, 0, 0, nullptr);
            if (consumed == 0)
                break;  // a line the box cannot hold: the fit check reports it
            lines.push_back(text.substr(start, consumed));
            start += consumed;
            while (start < text.size() && (text[start] == u' ' || text[start] == u'\r' || text[start] == u'\n'))
                ++start;
        }
        return lines;
    }
    // Whether the text wraps with one character and nothing but closing marks after it alone on
    // its last line ("吗?" under "保存定制内容并返回", "期" under "26.05. 第12"): the end of the
    // sentence reads as a stray line.
    static bool LeavesACharacterWithItsMarkAlone(const std::u16string& text, const Box& box)
    {
        static const std::u16string kClosing = u"\u3002\uff0c,.\u3001\uff1a:\uff1b;\uff01!\uff1f?\uff09)";
        const std::vector<std::u16string> lines = WrappedLines(text, box);
        if (lines.size() < 2 || box.h < 2 * box.size)
            return false;
        int characters = 0;
        for (char16_t c : lines.back())
            characters += c != u' ' && c != u'\r' && c != u'\n' && kClosing.find(c) == std::u16string::npos;
        return characters <= 1;
    }
    // Whether a wrapped line of the text in the box starts inside a number ("2.5" / "0") or with
    // the unit written right after one ("2.50" / "元"): the price reads wrong.
    static bool PartsANumber(const std::u16string& text, const Box& box)
    {
        const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
        uint32_t end = 0;
        for (const std::u16string& line : WrappedLines(text, box)) {
            const uint32_t at = uint32_t(text.find(line, end));
            if (at > 0 && digit(text[at - 1]) && (digit(text[at]) || text[at] >= 0x3400))
                return true;
            if (at > 1 && (text[at - 1] == u'.' || text[at - 1] == u',') && digit(text[at - 2]) && digit(text[at]))
                return true;
            end = at + uint32_t(line.size());
        }
        return false;
    }
    // The engines to measure with: the built-in font always, the installed one when found.
    static std::vector<plat::TextRenderer::Engine> Engines()
    {
        std::vector<plat::TextRenderer::Engine> engines{plat::TextRenderer::Engine::Builtin};
        plat::TextRenderer& r = plat::TextRenderer::Instance();
        r.UseEngine(plat::TextRenderer::Engine::FreeType);
        if (r.CurrentEngine() == plat::TextRenderer::Engine::FreeType)
            engines.push_back(plat::TextRenderer::Engine::FreeType);
        r.UseEngine(plat::TextRenderer::Engine::Builtin);
        return engines;
    }

    TempDir m_dir;
};

std::string Utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

const char* ScreenName(uint8_t screens)
{
    return screens == kReduced ? "176x220" : screens == kFull ? "240x320" : "240x320 and 176x220";
}

}  // namespace

TEST_F(TextTablesFitTest, EveryTextHasItsPlace)
{
    const std::vector<Shown> places = Places();
    for (Table table : {Table::Ui, Table::Tip, Table::Help})
        for (int n : Numbers(table)) {
            bool placed = false;
            for (const Shown& s : places)
                for (int m : s.numbers)
                    placed = placed || (s.table == table && m == n);
            for (const Composed& c : ComposedTexts())
                for (int m : c.tips)
                    placed = placed || (table == Table::Tip && m == n);
            EXPECT_TRUE(placed) << Name(table) << " " << n << " \"" << Utf8(Text(table, n))
                                << "\" has no place in this test's table";
        }
}

TEST_F(TextTablesFitTest, EveryTextFitsTheBoxWhereItIsShown)
{
    for (plat::TextRenderer::Engine engine : Engines()) {
        plat::TextRenderer::Instance().UseEngine(engine);
        SCOPED_TRACE(engine == plat::TextRenderer::Engine::Builtin ? "built-in font" : "installed font");
        for (const Shown& s : Places())
            for (int n : s.numbers) {
                const std::u16string text = Text(s.table, n);
                EXPECT_TRUE(Fits(text, s.box)) << Name(s.table) << " " << n << " \"" << Utf8(text) << "\" runs out of the "
                                               << s.box.where << " (" << s.box.w << "x" << s.box.h << ", "
                                               << ScreenName(s.screens) << ")";
                EXPECT_FALSE(LeavesAMarkAlone(text, s.box))
                    << Name(s.table) << " " << n << " \"" << Utf8(text) << "\" starts a line with a lone mark in the "
                    << s.box.where << " (" << ScreenName(s.screens) << ")";
                EXPECT_FALSE(LeavesACharacterWithItsMarkAlone(text, s.box))
                    << Name(s.table) << " " << n << " \"" << Utf8(text) << "\" leaves a character and its mark alone on "
                    << "its last line in the " << s.box.where << " (" << s.box.w << " wide, " << ScreenName(s.screens)
                    << ")";
                EXPECT_FALSE(LeavesLastCharacterAlone(text, s.box))
                    << Name(s.table) << " " << n << " \"" << Utf8(text) << "\" leaves one character alone on its last line in the "
                    << s.box.where << " (" << s.box.w << " wide, " << ScreenName(s.screens) << ")";
            }
        for (const Composed& c : ComposedTexts()) {
            const std::u16string text = c.text();
            EXPECT_TRUE(Fits(text, c.box)) << c.what << " \"" << Utf8(text) << "\" runs out of the " << c.box.where
                                           << " (" << c.box.w << "x" << c.box.h << ", " << ScreenName(c.screens)
                                           << ")";
            EXPECT_FALSE(LeavesAMarkAlone(text, c.box))
                << c.what << " \"" << Utf8(text) << "\" starts a line with a lone mark in the " << c.box.where
                << " (" << ScreenName(c.screens) << ")";
            EXPECT_FALSE(LeavesACharacterWithItsMarkAlone(text, c.box))
                << c.what << " \"" << Utf8(text) << "\" leaves a character and its mark alone on its last line in the "
                << c.box.where << " (" << c.box.w << " wide, " << ScreenName(c.screens) << ")";
            EXPECT_FALSE(LeavesLastCharacterAlone(text, c.box))
                << c.what << " \"" << Utf8(text) << "\" leaves one character alone on its last line in the "
                << c.box.where << " (" << c.box.w << " wide, " << ScreenName(c.screens) << ")";
            EXPECT_FALSE(PartsANumber(text, c.box))
                << c.what << " \"" << Utf8(text) << "\" parts a number, or a number from its unit, in the "
                << c.box.where << " (" << c.box.w << " wide, " << ScreenName(c.screens) << ")";
        }
    }
}
