// A walk over every main screen of one reader build, each drawn over the same lists with the
// built "icon" folder, the built-in font and a fixed clock, its frames pinned by hash in a
// recorded table (FrameTable): the home tabs and menu, the download board's pages, the
// online board, the customisation board, the option pages, the account pages and the
// viewer's pages and menu. On every screen each text label must draw inside its board, and
// every glyph or caption on a button's face (the button as it stands, and focused) must read
// against the face. What a build installs over the shared screens at its start is handed in.
#pragma once

#include "AppController.h"
#include "CatalogRecord.h"
#include "CategoryRecord.h"
#include "ClientLists.h"
#include "ClockTimer.h"
#include "CustomizePerSon.h"
#include "ControlInk.h"
#include "DataFolders.h"
#include "DownloadRecords.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "FakeWorker.h"
#include "FrameTable.h"
#include "HomeCommon.h"
#include "KVCommTransaction.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "NewMagBoard.h"
#include "PictureMagazine.h"
#include "PriceRecord.h"
#include "QueueDrain.h"
#include "ReaderBuild.h"
#include "ReadableInk.h"
#include "ReaderShell.h"
#include "RequestRuns.h"
#include "ScreenFactory.h"
#include "ScreenMakers.h"
#include "ScreenTestSetUp.h"
#include "TempDir.h"
#include "TransactionRequests.h"
#include "UIBoard.h"
#include "UIButton.h"
#include "UIList.h"
#include "UITree.h"
#include "UINotifyCodes.h"
#include "UIStatus.h"
#include "downUIBoard.h"
#include "platform/PlatformText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <vector>

// One reader build as the walk sees it.
struct WalkedBuild {
    const char* prefix;  // of its frames' names
    const ReaderBuild* reader;  // its description, installed as its start installs it
    int lastTab;  // 4 with the RSS tab
    // The main menu's items that open an option page, with the page's name.
    std::vector<std::pair<uint32_t, const char*>> forms;
    // What else its start installs over the shared screens (the RSS screens), or NULL.
    void (*extra)();
};

class ScreenWalk {
public:
    explicit ScreenWalk(const std::string& tableFile) : m_table(tableFile)
    {
        UseScreenProgramFolder(m_dir);
        UseScreenTextAndClock(30);
        request_runs::Record();
        m_worker.post = &OnTheDevice;
        m_worker.localData = &OnTheDeviceToo;
        m_worker.postText = &TextOnTheDevice;
    }

    ~ScreenWalk()
    {
        ResetHomeScreens();
        KVCommTransaction::SetTransactionHook(nullptr);
        ScreenFactory::SetMakers(nullptr, nullptr);
        InstallReaderBuild(ReaderBuild{});
        EndScreenTest();
    }

    ScreenWalk(const ScreenWalk&) = delete;
    ScreenWalk& operator=(const ScreenWalk&) = delete;

    // Every main screen of the build, its frames named after it.
    void Walk(const WalkedBuild& build)
    {
        const std::string prefix = build.prefix;
        for (int tab = 0; tab <= build.lastTab; ++tab) {
            OpenHome(build, tab);
            Shot(prefix + "home-tab" + std::to_string(tab));
        }
        OpenHome(build, 1);
        Key(kKeySoftLeft);
        Shot(prefix + "home-menu");

        // The download board's pages, by its menu rows.
        for (int16_t row = 0; row < 4; ++row) {
            auto* board = static_cast<downUIBoard*>(OpenHome(build, 0)->GetDownloadBoard());
            board->GetMenuList()->SetSelection(row, 0);
            board->HandleUserMsg(kNotifyListSelChanged, downUIBoard::kMenuListId, uint32_t(row), 0);
            Shot(prefix + "downloads-row" + std::to_string(row));
        }

        for (int tab = 1; tab <= 3; ++tab) {
            OpenHome(build, tab)->HandleSysMsg(kOpenMagazine, 0, 0, 0);
            Shot(prefix + "online-board" + std::to_string(tab));
        }

        // The customisation board of a magazine not on the device: its frame and soft keys.
        Reset(build);
        {
            CustomizePerSon customize(nullptr, 6000, 0);
            UIBoard::GetRoot()->AddChild(0, 0, &customize, 0, 0);
            UIBoard::GetRoot()->SetFocusedChild(&customize, 0);
            Shot(prefix + "customize");
            UIBoard::GetRoot()->RemoveChild(&customize, 0, 0);
        }

        for (const auto& [item, name] : build.forms) {
            OpenHome(build, 0)->HandleUserMsg(kNotifyMenuChosen, kMenuId, item, 0);
            Shot(prefix + "form-" + name);
        }

        const struct {
            int mode, flag;
            const char* name;
        } accounts[] = {{1, 0, "login"}, {1, 1, "register"}, {2, 0, "password"}, {3, 0, "mobile"}};
        for (const auto& a : accounts) {
            Reset(build);
            AppController::Instance().ShowUserRegScreen(a.mode, a.flag);
            Shot(prefix + "account-" + a.name);
        }

        Reset(build);
        AppController::Instance().OpenMagazine(WriteMagazine().c_str(), 0, 0, 0);
        Shot(prefix + "viewer-page0");
        Key(kKeyRight);
        Shot(prefix + "viewer-page1");
        Key(kKeySoftLeft);
        Shot(prefix + "viewer-menu");
    }

    void Finish() const { m_table.Finish(); }

private:
    static constexpr uint32_t kOpenMagazine = 8520;
    static constexpr uint32_t kMenuId = 7022;

    // Every request is answered from what the device holds: the lists the walk fills.
    static int OnTheDevice(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
    static int OnTheDeviceToo(uint32_t, uint32_t, uint32_t) { return 1; }
    static int TextOnTheDevice(uint32_t, const char*, uint32_t, uint32_t) { return 0; }

    // Fresh screens of the build over the same lists, logged in.
    static void Reset(const WalkedBuild& build)
    {
        ResetHomeScreens();
        InstallReaderBuild(*build.reader);
        ReaderShell::Instance();
        const bool small = build.reader->screenW > 0 && build.reader->screenW < 240;
        AppController::Instance().SetScreenSize(small ? uint16_t(build.reader->screenW) : 240,
                                                small ? uint16_t(build.reader->screenH) : 320);
        AppController::Instance().GetSettings().screenClass = small ? 1 : 5;
        AppController::Instance().GetSettings().onlineState = Settings::kOnlineLoggedIn;
        DataFolders::Instance().SetUserId(10001);
        DataFolders::Instance().SetUserName(u"reader");
        InstallScreens();
        if (build.reader->userRegMaker)
            ScreenFactory::SetUserRegMaker(build.reader->userRegMaker);
        if (build.extra)
            build.extra();
        FillLists();
    }

    static LockedPtrList* List(int index) { return EventRouter::Instance().GetList(index); }

    template <size_t N>
    static void CopyText(char16_t (&field)[N], const char16_t* text)
    {
        for (size_t i = 0; i + 1 < N && text[i]; ++i)
            field[i] = text[i];
    }

    // Five titles with one issue each and a price, three categories of four items, and three
    // downloads: read, running and waiting.
    static void FillLists()
    {
        EventRouter& router = EventRouter::Instance();
        ClientLists::Attach(router.GetList(EventRouter::kListCatalog), router.GetList(EventRouter::kListPrices),
                            router.GetList(EventRouter::kListCategories), router.GetList(EventRouter::kListDownloads));
        // The first title is longer than any box that shows it whole.
        const char16_t* titles[] = {u"春风一本名字非常非常长的测试杂志", u"Spring", u"夏日阅读", u"Autumn Leaves",
                                    u"冬"};
        for (uint32_t i = 0; i < 5; ++i) {
            auto* r = new (std::malloc(sizeof(CatalogRecord))) CatalogRecord();
            CopyText(r->title, titles[i]);
            CopyText(r->second, u"2026.05. No.12");
            r->titleId = 600 + i;
            r->entryValue = uint16_t(600 + i);
            r->issueCount = 1;
            r->issues[0] = CatalogIssue{5, 6000 + i, uint16_t(300 * (i + 1)), 0, {}};
            List(EventRouter::kListCatalog)->Append(r);
            auto* p = new (std::malloc(sizeof(PriceRecord))) PriceRecord();
            p->magazineId = 6000 + i;
            p->value8 = (i + 1) << 8 | 5;
            List(EventRouter::kListPrices)->Append(p);
        }
        const char16_t* categories[] = {u"时尚", u"Travel", u"科技"};
        for (const char16_t* name : categories) {
            auto* c = new (std::malloc(sizeof(CategoryRecord))) CategoryRecord();
            CopyText(c->name, name);
            c->itemCount = 4;
            for (int i = 0; i < c->itemCount; ++i) {
                c->items[i].id = uint16_t(100 + i);
                c->items[i].name[0] = char16_t(u'A' + i);
            }
            List(EventRouter::kListCategories)->Append(c);
        }
        AddDownloadRecord(7001, 2, 1, 3, 12, 800, 1);
        AddDownloadRecord(7002, 1, 0, 0, 20, 1500);
        AddDownloadRecord(7003, 0, 0, 0, 0, 640);
    }

    static KVMain* OpenHome(const WalkedBuild& build, int tab)
    {
        Reset(build);
        AppController::Instance().GetViewState().SetAppMode(int8_t(tab));
        AppController::Instance().ShowMainScreen(nullptr, 0, 0, 1);
        return KVMain::GetInstance();
    }

    static void Key(uint32_t key)
    {
        UIBoard::GetRoot()->HandleEvent(kEventKeyDown, int32_t(key), 0, 0);
        UIBoard::GetRoot()->HandleEvent(kEventKeyUp, int32_t(key), 0, 0);
    }

    // The screen as it stands once the worker ran what it was given; what it posted back is
    // dropped, so that every run draws the same.
    void Shot(const std::string& name)
    {
        EXPECT_TRUE(KVCommTransaction::Instance().WaitUntilIdle(60000)) << name;
        DrainQueue();
        ExpectLabelsInsideTheirBoards(name, UIBoard::GetRoot(), LayoutPoint{});
        ExpectRowsWholeOrMarked(name, UIBoard::GetRoot());
        ExpectGlyphsReadOnTheirFaces(name, UIBoard::GetRoot(), LayoutPoint{});
        UIBoard::GetRoot()->RedrawAll();
        m_table.Take(name, *KVScreenImage::GetBackBuffer()->GetSurface());
    }

    // Every text label of the screen draws inside its board: a label that runs past the
    // board's edge is cut there or covered by what stands beside the board.
    static void ExpectLabelsInsideTheirBoards(const std::string& name, UIBoard* board, const LayoutPoint& at)
    {
        const Rect r = board->GetRect();
        const Rect onScreen{at.x + r.x, at.y + r.y, r.w, r.h};
        for (uint32_t i = 0; i < board->GetChildCount(); ++i) {
            UIBase* child = board->GetChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (auto* inner = dynamic_cast<UIBoard*>(child))
                ExpectLabelsInsideTheirBoards(name, inner, LayoutPoint{onScreen.x, onScreen.y});
            else if (dynamic_cast<UIStatus*>(child)) {
                const Rect ink = InkOfControl(*child, [](const std::string&) {
                    UIBoard::GetRoot()->RedrawAll();
                    return *KVScreenImage::GetBackBuffer()->GetSurface();
                });
                EXPECT_EQ(ink.Intersect(onScreen), ink)
                    << name << ": label " << child->GetId() << " inks " << ink.x << "," << ink.y << " " << ink.w << "x"
                    << ink.h << " past its board at " << onScreen.x << "," << onScreen.y << " " << onScreen.w << "x"
                    << onScreen.h;
            }
        }
    }

    // Every row of every list and tree on the screen, and the online board's title, shows its
    // text whole or ends with the cut mark (a title cut to its first characters without a mark
    // reads as another, whole title), and no row starts with a closing mark (a line broken
    // before "。" or "?" leaves it leading a row).
    static void ExpectRowsWholeOrMarked(const std::string& name, UIBoard* board)
    {
        for (uint32_t i = 0; i < board->GetChildCount(); ++i) {
            UIBase* child = board->GetChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (auto* online = dynamic_cast<NewMagBoard*>(child); online && online->HasRecord())
                ExpectRowWholeOrMarked(name + ": online board's title", 0, online->GetTitleText(),
                                       online->ShownTitle());
            if (auto* inner = dynamic_cast<UIBoard*>(child)) {
                ExpectRowsWholeOrMarked(name, inner);
            } else if (auto* list = dynamic_cast<UIList*>(child)) {
                const int last = std::min<int>(list->GetFirstVisible() + list->GetRowsPerPage(), list->GetItemCount());
                for (int row = std::max<int>(list->GetFirstVisible(), 0); row < last; ++row)
                    ExpectRowWholeOrMarked(name + ": list " + std::to_string(list->GetId()), row,
                                           list->GetItemText(row), list->ShownText(row));
            } else if (auto* tree = dynamic_cast<UITree*>(child)) {
                for (int row = 0; row < tree->GetShownRowCount(); ++row)
                    ExpectRowWholeOrMarked(name + ": tree " + std::to_string(tree->GetId()), row,
                                           tree->GetRowName(row), tree->ShownText(row));
            }
        }
    }

    // One row of a list or a tree (where names the screen and the control): its text and what
    // the row shows of it.
    static void ExpectRowWholeOrMarked(const std::string& where, int row, const char16_t* text,
                                       const std::u16string& shown)
    {
        static const std::u16string kClosing = u"\u3002\uff0c,.\u3001\uff1a:\uff1b;\uff01!\uff1f?\uff09)";
        const std::u16string whole = text ? text : u"";
        const bool marked = !shown.empty() && shown.back() == kCutMark[0];
        EXPECT_TRUE(shown == whole || marked) << where << " row " << row << " shows \"" << home::Utf8(shown.c_str())
                                              << "\" of \"" << home::Utf8(whole.c_str()) << "\" without a mark";
        EXPECT_TRUE(whole.empty() || kClosing.find(whole[0]) == std::u16string::npos)
            << where << " row " << row << " starts with a closing mark: \"" << home::Utf8(whole.c_str()) << "\"";
    }

    // The worst contrast between a face and what stands on it: inside the face, clear of its
    // rounded edge, each pixel line's most common colour is the face there (faces are shaded
    // top to bottom), and every other pixel of the line is glyph or caption. 21 when none.
    static double WorstOnFace(const plat::Surface& s, const Rect& face)
    {
        const int32_t inset = std::max<int32_t>(2, std::min(face.w, face.h) / 4);
        const Rect inner = Rect{face.x + inset, face.y + inset, face.w - 2 * inset, face.h - 2 * inset}.Intersect(
            s.Bounds());
        double worst = 21;
        for (int32_t y = inner.y; y < inner.y + inner.h; ++y) {
            std::map<uint32_t, int> counts;
            for (int32_t x = inner.x; x < inner.x + inner.w; ++x)
                ++counts[s.ColorAt(x, y).ToRef()];
            uint32_t ground = 0;
            int most = 0;
            for (const auto& [colour, n] : counts)
                if (n > most)
                    std::tie(ground, most) = std::tie(colour, n);
            for (const auto& [colour, n] : counts)
                if (colour != ground)
                    worst = std::min(worst, ColourContrast(colour, ground));
        }
        return worst;
    }

    // Every enabled button of the screen, as it stands and focused: what is drawn on its face
    // (an icon's glyph, its caption, a tab's label) reads against the face, 4.5:1 or better.
    static void ExpectGlyphsReadOnTheirFaces(const std::string& name, UIBoard* board, const LayoutPoint& at)
    {
        const Rect r = board->GetRect();
        const LayoutPoint corner{at.x + r.x, at.y + r.y};
        for (uint32_t i = 0; i < board->GetChildCount(); ++i) {
            UIBase* child = board->GetChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (auto* inner = dynamic_cast<UIBoard*>(child)) {
                ExpectGlyphsReadOnTheirFaces(name, inner, corner);
                continue;
            }
            auto* button = dynamic_cast<UIButton*>(child);
            if (!button || !button->IsEnabled())
                continue;
            const int wasFocused = button->IsFocused();
            for (int focused : {wasFocused, 1}) {
                button->SetFocusedFlag(focused);
                UIBoard::GetRoot()->RedrawAll();
                const Rect c = button->GetRect();
                const Rect face = button->FaceArea();
                const Rect onScreen{corner.x + c.x + face.x, corner.y + c.y + face.y, face.w, face.h};
                EXPECT_GE(WorstOnFace(*KVScreenImage::GetBackBuffer()->GetSurface(), onScreen), kReadableContrast)
                    << name << ": button " << button->GetId() << (focused ? " focused" : "") << " at " << onScreen.x
                    << "," << onScreen.y << " " << onScreen.w << "x" << onScreen.h;
            }
            button->SetFocusedFlag(wasFocused);
        }
        UIBoard::GetRoot()->RedrawAll();
    }

    // Three picture pages in the program folder; the reader's path to the file.
    std::u16string WriteMagazine() const
    {
        const std::string host = m_dir.Str() + "/prog/pictures.hmag";
        WritePictureMagazine(host);
        std::u16string path;
        plat::Utf8ToUtf16(host, &path);
        return path;
    }

    TempDir m_dir;
    TransactionRequests m_realWorker;
    FakeWorker m_worker{&m_realWorker};
    FrameTable m_table;
};
