// The main menu's option and form pages in the built readers against the service double:
// settings saved into both settings files, the help topics' text, the recommendation sent
// and refused, and the Smartphone reader doing the same by keys alone.
#include "HomeRunFixture.h"
#include "PrivateSettings.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace e2e;

class FormFlowsTest : public HomeRunFixture {
protected:
    // The form board's part of a state line.
    static std::string Form(const std::string& line)
    {
        const size_t at = line.find("| form ");
        return at == std::string::npos ? std::string() : line.substr(at + 2);
    }

    fs::path SettingsFile() const { return m_prog / "system" / "mainini.dat"; }
    fs::path PrivateFile() const { return m_prog / "10001" / "system" / "privateini.dat"; }

    // The records as the files hold them.
    static void LoadStored(const std::string& settingsBytes, const std::string& privateBytes, Settings* settings,
                           PrivateSettings* priv)
    {
        ASSERT_EQ(settingsBytes.size(), size_t(Settings::kSize));
        ASSERT_EQ(privateBytes.size(), size_t(PrivateSettings::kSize));
        settings->Read(reinterpret_cast<const uint8_t*>(settingsBytes.data()));
        priv->Read(reinterpret_cast<const uint8_t*>(privateBytes.data()));
    }
};

// Dark text pixels in r.
int Ink(const plat::Surface& s, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const plat::Color c = s.ColorAt(x, y);
            n += c.r < 90 && c.g < 90 && c.b < 90;
        }
    return n;
}

constexpr plat::Color kFocusFill{132, 188, 255};
constexpr plat::Color kRed{255, 0, 0};

// The main menu's rows: 1 recommend, 2 help, 3 settings.
std::string OpenMenuRow(int row)
{
    std::string steps = "key press F1";
    for (int i = 0; i < row; ++i)
        steps += ";key press Down";
    return steps + ";key press Enter;wait 10";
}

// Every option changed by keys, saved with the left soft key, both files rewritten with the
// new values and the saved note shown; Down on the last option wraps to the first; the
// right soft key goes home. The Smartphone reader does the same with its clock on the page.
TEST_F(FormFlowsTest, SettingsChangedByKeysAreSavedIntoBothFilesAndBackGoesHome)
{
    const struct {
        const char* name;
        const char* program;
        bool clockStrip;
    } builds[] = {{"pocketpc", QUILLORA_READER, false}, {"smartphone", QUILLORA_READER_SMARTPHONE, true}};
    for (const auto& build : builds) {
        SCOPED_TRACE(build.name);
        // Each build starts from the device as the login left it: automatic login on.
        fs::remove(SettingsFile());
        fs::remove(PrivateFile());
        StartDouble();
        // A first run to the home screen leaves the files as the start writes them (the
        // user's private settings are written only when something is saved in them).
        ASSERT_EQ(RunReader("waitmsg 0x3003 30000;wait 10;quit", 15, build.program).status, 0);
        const std::string settingsBefore = ReadAll(SettingsFile());
        const std::string privateBefore = ReadAll(PrivateFile());
        ASSERT_FALSE(settingsBefore.empty());

        const std::string f = build.name;
        const ReaderRun run = RunReader(
            OpenMenuRow(3) + ";state open;frame " + f + "-settings;wait 60000;state later;"
                "key press Enter;key press Down;key press Enter;key press Down;key press Enter;key press Down;"
                "key press Enter;state changed;key press F1;wait 10;state saved;frame " + f + "-settings-saved;"
                "key press Down;wait 10;state wrapped;key press F2;wait 10;state back;quit",
            15, build.program);
        StopDouble();
        ASSERT_EQ(run.status, 0) << run.errors;

        const std::string open = run.states.at("open");
        ExpectFields(open, {{"state", "7"}, {"children", "198,5101"}, {"focus", "5101/5621"}});
        EXPECT_EQ(Field(Form(open), "options"), "0,1,1,0");
        EXPECT_EQ(Field(Form(open), "saved"), "-");
        const plat::Surface first = Frame(f + "-settings");
        EXPECT_GT(CountColour(first, 66, 76, 120, 20, kFocusFill), 120 * 20 / 3) << "the first option shows its focus";
        if (build.clockStrip) {
            // The page's own clock is drawn at once and follows the time.
            EXPECT_GT(CountColour(first, 100, 300, 50, 17, plat::Color{255, 255, 255}), 10);
            EXPECT_NE(Field(Form(run.states.at("later")), "clockstrip"), Field(Form(open), "clockstrip"));
        } else {
            EXPECT_EQ(Field(Form(open), "clockstrip"), "-");
        }

        const std::string changed = Form(run.states.at("changed"));
        ExpectFields(changed, {{"options", "1,0,0,1"}, {"changed", "1"}, {"leftsoft", "1"}});
        const std::string saved = run.states.at("saved");
        EXPECT_EQ(Field(Form(saved), "saved"), "设置已保存");
        EXPECT_EQ(Field(Form(saved), "changed"), "0");
        EXPECT_EQ(Field(Form(saved), "leftsoft"), "0") << "nothing to save until an option changes";
        EXPECT_EQ(Field(saved, "focus"), "5101/5621");
        EXPECT_GT(CountColour(Frame(f + "-settings-saved"), 96, 260, 100, 50, kRed), 40) << "the saved note";
        EXPECT_EQ(Field(run.states.at("wrapped"), "focus"), "5101/5622");

        const std::string back = run.states.at("back");
        EXPECT_EQ(Field(back, "state"), "0");
        EXPECT_EQ(Field(back, "children"), "198,7022,5563,5564,1,7000");

        const std::string settingsAfter = ReadAll(SettingsFile());
        const std::string privateAfter = ReadAll(PrivateFile());
        EXPECT_NE(settingsAfter, settingsBefore);
        EXPECT_NE(privateAfter, privateBefore);
        Settings settings;
        PrivateSettings priv;
        LoadStored(settingsAfter, privateAfter, &settings, &priv);
        EXPECT_EQ(priv.textSize, 1) << "large article text";
        EXPECT_EQ(priv.autoLogin, 0u) << "no automatic login";
        EXPECT_EQ(settings.storageChoice, 1) << "stored on the device";
        EXPECT_EQ(settings.connectionPreference, 1) << "CMWAP";
        m_endpoints.clear();
    }
}

// Each help topic shows its own group of text blocks, each block with text in it.
TEST_F(FormFlowsTest, HelpTopicsShowTheirTextBlocks)
{
    StartDouble();
    const ReaderRun run =
        RunReader(OpenMenuRow(2) + ";state topic0;frame help-0;key press Down;state topic1;frame help-1;"
                                   "key press Down;state topic2;frame help-2;key press Down;state topic3;frame help-3;"
                                   "key press Down;state topic4;frame help-4;key press Down;state topic5;frame help-5;"
                                   "key press F2;wait 10;state back;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Each topic's group and its blocks: (x, y, w, h) as the page lays them out.
    struct Box {
        int x, y, w, h;
    };
    const struct {
        const char* group;
        const char* blocks;
        std::vector<Box> boxes;
    } topics[] = {
        {"2", "4,5,6,7,8,9,10", {{64, 16, 170, 17}, {64, 34, 170, 18}, {64, 88, 155, 87}, {64, 194, 155, 90}}},
        {"0", "0", {{68, 16, 162, 126}}},
        {"1", "1,2,3", {{68, 16, 162, 52}, {68, 68, 162, 18}, {68, 88, 162, 35}}},
        {"4", "13,14,15", {{68, 16, 162, 16}, {68, 36, 162, 16}, {68, 54, 162, 32}}},
        {"5", "16,17", {{68, 16, 162, 96}, {68, 118, 162, 80}}},
        {"6", "18", {{68, 16, 162, 80}}},
    };
    std::vector<std::string> seen;
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE("topic " + std::to_string(t));
        const std::string name = "help-" + std::to_string(t);
        const std::string form = Form(run.states.at("topic" + std::to_string(t)));
        ExpectFields(form, {{"topic", std::to_string(t)}, {"group", topics[t].group}, {"blocks", topics[t].blocks}});
        const plat::Surface frame = Frame(name);
        // The topic list has the focus: its chosen row in the focused highlight.
        EXPECT_GT(CountColour(frame, 7, 16 + 25 * t, 55, 18, kFocusFill), 55 * 18 / 3);
        for (const Box& b : topics[t].boxes)
            EXPECT_GT(Ink(frame, b.x, b.y, b.w, b.h), 15) << b.x << "," << b.y;
        // No text of another topic is left below this one's.
        std::string text;
        for (int y = 16; y < 290; ++y)
            for (int x = 64; x < 234; ++x)
                text += Ink(frame, x, y, 1, 1) ? '#' : '.';
        for (const std::string& other : seen)
            EXPECT_NE(text, other);
        seen.push_back(text);
    }
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
}

// A name that is too long and a number that is too short are refused on the page; a valid
// form goes to the service once, a second send while it is under way is refused, and the
// answer shows the thanks with empty boxes; F2 on an empty box goes home.
TEST_F(FormFlowsTest, RecommendationIsCheckedSentOnceAndThanked)
{
    // The service answers late, so the second send finds the first under way.
    StartDouble({"--delay", "0x8133=6000"});
    const ReaderRun run = RunReader(
        OpenMenuRow(1) + ";state open;text ABCDEFGHIJK;key press Down;text 13800138000;key press F1;state long;"
            "frame recommend-long;key press Up;key press Back;key press Down;key press Back;key press F1;state short;"
            "frame recommend-short;text 0;key press F1;state sending;key press F1;state again;frame recommend-again;"
            "waitmsg 0x3020 30000;wait 10;state thanked;frame recommend-thanked;key press F2;wait 10;state back;"
            "frame recommend-left;quit");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string open = Form(run.states.at("open"));
    ExpectFields(open, {{"variant", "2"}, {"inputbutton", "1"}, {"keyboard", "0"}});
    const struct {
        const char* label;
        const char* message;
        const char* sent;
    } steps[] = {
        {"long", "94", "0"}, {"short", "93", "0"}, {"sending", "33", "1"}, {"again", "98", "1"}, {"thanked", "92", "0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        const std::string form = Form(run.states.at(s.label));
        EXPECT_EQ(Field(form, "message"), s.message);
        EXPECT_EQ(Field(form, "sent"), s.sent);
    }
    EXPECT_EQ(Field(Form(run.states.at("long")), "name"), "ABCDEFGHIJK");
    EXPECT_EQ(Field(Form(run.states.at("short")), "number"), "1380013800");
    const std::string thanked = Form(run.states.at("thanked"));
    ExpectFields(thanked, {{"boxes", "1"}, {"keyboard", "0"}, {"name", ""}});
    // Each message is drawn in red where the form shows it, and each differs.
    std::vector<std::string> drawn;
    for (const char* name : {"recommend-long", "recommend-short", "recommend-again", "recommend-thanked"}) {
        const plat::Surface frame = Frame(name);
        EXPECT_GT(CountColour(frame, 80, 195, 160, 30, kRed), 30) << name;
        std::string bits;
        for (int y = 195; y < 225; ++y)
            for (int x = 80; x < 235; ++x)
                bits += frame.ColorAt(x, y) == kRed ? '#' : '.';
        for (const std::string& other : drawn)
            EXPECT_NE(bits, other) << name;
        drawn.push_back(bits);
    }
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
    // The form's edit boxes leave with it at once: no frame of the number box (dark lines
    // across the download list's empty rows) is left over the home screen.
    const plat::Surface left = Frame("recommend-left");
    int dark = 0;
    for (int y = 128; y < 162; ++y)
        for (int x = 60; x < 195; ++x)
            dark += left.ColorAt(x, y).r < 100 ? 1 : 0;
    EXPECT_EQ(dark, 0);
    const std::string log = RequestLog();
    size_t count = 0;
    for (size_t at = log.find("0x8133 recommend"); at != std::string::npos; at = log.find("0x8133 recommend", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log;
}

// The Smartphone form: no input-method button, boxes and sending by keys alone, a pen tap
// opens nothing.
TEST_F(FormFlowsTest, SmartphoneRecommendationRunsByKeysWithoutInputMethods)
{
    StartDouble();
    const ReaderRun run = RunReader(
        OpenMenuRow(1) + ";state open;frame sp-recommend;text Li;key press Down;text 13800138000;"
            "pen down 120 309;pen up 120 309;wait 10;state tapped;key press F1;waitmsg 0x3020 30000;wait 10;"
            "state thanked;frame sp-recommend-thanked;key press F2;wait 10;state back;quit",
        15, QUILLORA_READER_SMARTPHONE);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string open = Form(run.states.at("open"));
    EXPECT_EQ(Field(open, "inputbutton"), "0");
    EXPECT_EQ(Field(run.states.at("open"), "children"), "198,5101");
    EXPECT_EQ(Field(Form(run.states.at("tapped")), "inputmenu"), "0");
    EXPECT_EQ(Field(Form(run.states.at("tapped")), "number"), "13800138000");
    EXPECT_EQ(Field(Form(run.states.at("thanked")), "message"), "92");
    EXPECT_EQ(Field(run.states.at("back"), "state"), "0");
    EXPECT_NE(RequestLog().find("0x8133 recommend"), std::string::npos);
}

}  // namespace
