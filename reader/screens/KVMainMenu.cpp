/*
 * Draws and runs the strip at the bottom of the home screen: a menu button, an exit button, a
 * clock and a pop-up menu that appears above the strip. All geometry comes from the build table
 * that g_build points at, and every helper reads that table at the moment it is called. The
 * constructor adds the strip to the root and starts the clock timer, and the destructor stops the
 * timer. Attach and Detach put the strip back on the screen and take it off again. While the menu
 * is open, the strip holds the root's modal state, the back button stands where the exit button
 * was, and key and pen events go to the menu. The busy indicator shares the bar with the clock,
 * and the clock is not drawn while the indicator runs.
 */
#include "KVMainMenu.h"

#include "AppController.h"
#include "ClockTimer.h"
#include "DrawHelpers.h"
#include "EventCodes.h"
#include "EventRouter.h"
#include "HomeCommon.h"
#include "KVMain.h"
#include "KVScreenImage.h"
#include "MainWindow.h"
#include "PlatformClock.h"
#include "SharedByte.h"
#include "SkinLoader.h"
#include "UIButton.h"
#include "UIFlash.h"
#include "UIMenu.h"
#include "UINotifyCodes.h"
#include "UIStatic.h"

#include <algorithm>

namespace {

constexpr uint32_t kButtonImage = 247;
constexpr uint32_t kButtonMask = 250;
constexpr uint32_t kRowImage = 215;
constexpr uint32_t kRowSelectedImage = 214;
constexpr uint32_t kBusyInterval = 500;

// Only a pointer to the table is stored, so an installed table must outlive every strip. Install
// it before building a strip, because the constructor sizes the board and the menu from it.
const KVMainMenu::BuildTable* g_build = &KVMainMenu::kPocketPc;

const KVMainMenu::BuildTable& Build()
{
    return *g_build;
}

int32_t MenuHeight()
{
    // With kPocketPc this is six rows of 21 pixels, which gives 126.
    return Build().itemCount * Build().itemH;
}

int32_t MenuY()
{
    // With kPocketPc, menuBottom is 297, so the menu's top is 297 - 126 = 171 in screen
    // coordinates.
    return Build().menuBottom - MenuHeight();
}

// The tap area of the open menu, relative to the strip.
Rect MenuArea()
{
    // With kPocketPc the area is x 5, y 171 - 298 + 1 = -126, width 68 and height 126. Its y is
    // negative because the menu stands above the strip, whose own y is 0.
    return Rect{Build().menuX - 1, MenuY() - Build().stripY + 1, Build().menuW, MenuHeight()};
}

bool InMenuArea(int32_t x, int32_t y)
{
    const Rect area = MenuArea();
    // The bounds are half-open, so a pen exactly at area.x + area.w or area.y + area.h falls
    // outside the menu.
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

UIButton* MakeButton(uint32_t id, int caption)
{
    auto* button = new UIButton(id, uint32_t(Build().buttonW), uint32_t(Build().buttonH), 1, home::Skin(kButtonImage),
                                home::Skin(kButtonImage));
    button->SetStateMasks(home::Skin(kButtonMask), nullptr, nullptr, nullptr);
    button->SetCaptionOffsetX(7);
    const TextStyle style = home::Style(12, 255, 255, 255);
    button->SetCaptionStyle(&style);
    button->SetCaption(home::UiText(caption));
    return button;
}

int OnlineItemText(int online)
{
    // The first item's text switches between two tip texts according to the online flag, and
    // item.index is not used for it.
    return online ? 67 : 66;
}

const char16_t* ItemTextOf(const KVMainMenu::Item& item, int online)
{
    switch (item.source) {
    case KVMainMenu::kOnlineText: return home::TipText(OnlineItemText(online));
    case KVMainMenu::kTipText: return home::TipText(item.index);
    default: return home::UiText(item.index);
    }
}

}  // namespace

// The menu: the link switch, the recommendation form, help, settings and the two account
// items, on six rows of 21 above the bar's left end.
const KVMainMenu::BuildTable KVMainMenu::kPocketPc{
    .stripY = kStripY,
    .stripW = 240,
    .stripH = 22,
    .buttonW = 36,
    .buttonH = 21,
    .menuButtonX = 5,
    .menuButtonY = 1,
    .exitButtonX = 200,
    .exitButtonY = 1,
    .menuX = kMenuX,
    .menuBottom = kStripY - 1,
    .menuW = kMenuWidth,
    .itemH = kItemHeight,
    .itemCount = kItems,
    .items = {{kOnlineText, 0}, {kTipText, 82}, {kTipText, 65}, {kUiText, 132}, {kUiText, 30}, {kUiText, 122}},
    .clockX = 100,
    .clockY = 302,
    .clockSize = 14,
    .softKeyRepaint = {0, 213, 240, 107},
    .quitAtOnce = false,
    .closingLine = false,
    .pictureW = 240,
    .pictureH = 320,
};

void KVMainMenu::InstallBuildTable(const BuildTable& table)
{
    g_build = &table;
}

const KVMainMenu::BuildTable& KVMainMenu::GetBuildTable()
{
    return *g_build;
}

KVMainMenu::KVMainMenu(KVMain* owner)
    : UIBoard(kBoardId, uint32_t(Build().stripW), uint32_t(Build().stripH), 0, 1), m_owner(owner)
{
    SetPenAndSoftKeys(1);
    m_menuButton = MakeButton(kMenuButtonId, 33);
    m_backButton = MakeButton(kBackButtonId, 10);
    m_exitButton = MakeButton(kExitButtonId, 0);

    // Only the stored offline state makes the first item show as offline; any other stored state
    // counts as online.
    const int offline = LoadShared(AppController::Instance().GetSettings().onlineState) == Settings::kOnlineOffline;
    m_onlineItem = offline ? 0 : 1;
    const BuildTable& build = Build();
    m_menu = new UIMenu(kMenuId, uint32_t(build.menuW), uint32_t(build.itemH), kBoardId);
    m_menu->SetSize(build.menuW, MenuHeight());
    // The std::min keeps a table whose itemCount is above kItems from reading past the six-entry
    // items array.
    for (int i = 0; i < std::min<int>(build.itemCount, kItems); ++i)
        m_menu->AddItem(ItemTextOf(build.items[i], int(m_onlineItem)));
    UIMenuStyles styles;
    styles.main = home::Style(12, 37, 71, 113);
    styles.shadow = home::Style(12, 32, 132, 67);
    styles.currentShadow = home::Style(12, 255, 255, 255);
    m_menu->SetTextStyles(&styles);
    m_menu->SetRowImages(0, home::Skin(kRowImage), home::Skin(kRowSelectedImage), nullptr, nullptr,
                         UIMenu::kMiddleRows, nullptr);

    const plat::LocalTime now = plat::Clock::Now();
    SetClock(now.hour, now.minute);
    // The strip is registered as its own listener, the background and buttons are placed by
    // LayoutBottomBar, and only then is the strip added to the root at stripY.
    m_background = new UIStatic(this, kBackgroundId, build.pictureW, build.pictureH);
    SetListener(this);
    LayoutBottomBar();
    UIBoard::GetRoot()->AddChild(0, build.stripY, this, 0, 1);
    // The timer runs until the destructor stops it; Attach and Detach leave it running.
    ClockTimer::Start();
}

KVMainMenu::~KVMainMenu()
{
    ClockTimer::Stop();
    UIBoard* root = UIBoard::GetRoot();
    // An open menu is still a child of the root and holds its modal state, so it is taken off and
    // the modal state ended before anything is deleted.
    if (m_menuOpen) {
        root->RemoveChild(m_menu, 0, 0);
        root->EndModal();
    }
    root->RemoveChild(m_menu, 0, 0);
    root->RemoveChild(this, 0, 0);
    // The children are detached from the strip before the deletes below.
    ClearChildren();
    delete m_menu;
    delete m_menuButton;
    delete m_backButton;
    delete m_exitButton;
    delete m_flash;
    delete m_background;
}

void KVMainMenu::LayoutBottomBar()
{
    const BuildTable& build = Build();
    SetSize(build.stripW, build.stripH);
    AddChild(0, 0, m_background, 0, 1);
    AddChild(build.menuButtonX, build.menuButtonY, m_menuButton, 0, 1);
    AddChild(build.exitButtonX, build.exitButtonY, m_exitButton, 0, 1);
}

void KVMainMenu::Attach()
{
    // Setting m_lastMinute to 99 matches no real minute, so the SetClock call below always
    // reformats the clock and repaints it.
    m_menuOpen = 0;
    UIBoard::GetRoot()->AddChild(0, Build().stripY, this, 0, 1);
    m_lastMinute = 99;
    const plat::LocalTime now = plat::Clock::Now();
    SetClock(now.hour, now.minute);
    UIBoard::GetRoot()->InvalidateRect(0, Build().stripY, Build().stripW, Build().stripH);
}

void KVMainMenu::Detach()
{
    // Closing the menu first ends its modal state and removes it from the root, so no menu is left
    // over the screen without its strip.
    if (m_menuOpen)
        ToggleMenu();
    UIBoard::GetRoot()->RemoveChild(this, 1, 1);
}

void KVMainMenu::SetClock(uint32_t hour, uint32_t minute)
{
    // A repeated minute does nothing, so m_clockRepaints counts only real changes of the clock
    // text.
    if (int32_t(minute) == m_lastMinute)
        return;
    m_lastMinute = int32_t(minute);
    home::FormatClock(m_clock, hour, minute);
    ++m_clockRepaints;
    UIBoard::GetRoot()->InvalidateRect(Build().clockX, Build().stripY, 53, Build().stripH);
}

// Open, the strip holds the screen and the menu stands above it, with the back button in
// place of the exit button; closed, the exit button is back and the menu's area repainted.
void KVMainMenu::ToggleMenu()
{
    UIBoard* root = UIBoard::GetRoot();
    if (m_menuOpen) {
        ReplaceChild(m_backButton, m_exitButton);
        m_menu->SetFocus(0);
        root->RemoveChild(m_menu, 0, 0);
        root->EndModal();
        m_menuOpen = 0;
        // With kPocketPc the repaint starts at y 168 and is 298 + 22 - 168 = 152 pixels high,
        // covering the closed menu's area and the strip.
        root->InvalidateRect(0, MenuY() - 3, Build().stripW, Build().stripY + Build().stripH - (MenuY() - 3));
        return;
    }
    // The strip takes the modal state before the menu is added, and focus then moves to the menu,
    // so the menu gets key input while other boards do not.
    root->BeginModal(this);
    root->AddChild(Build().menuX, MenuY(), m_menu, 0, 1);
    ReplaceChild(m_exitButton, m_backButton);
    m_menuOpen = 1;
    root->SetFocusedChild(m_menu, 1);
    root->InvalidateRect(0, Build().stripY, Build().stripW, Build().stripH);
}

void KVMainMenu::OnMenuCommand(uint32_t code, uint32_t, uint32_t item)
{
    if (code != kNotifyMenuChosen)
        return;
    if (m_menuOpen)
        ToggleMenu();
    // The chosen item is kept in eight bits, and the manager reads it through GetLastItem.
    m_lastItem = uint8_t(item);
}

void KVMainMenu::AskToQuit()
{
    if (!m_owner)
        return;
    // The router's handler is set to the owner before the quit question is posted. A strip without
    // an owner never asks to quit.
    EventRouter::Instance().SetHandler(m_owner);
    PostUiMessage(screenmsg::kQuitAsked, 0, 0);
}

void KVMainMenu::OpenOrChoose()
{
    if (!m_menuOpen)
        ToggleMenu();
    else if (m_menu->WasItemChosen())
        m_menu->HandleEvent(kEventKeyUp, int32_t(kKeyEnter), 0, 0);
}

int KVMainMenu::HandleUserMsg(uint32_t code, uint32_t id, uint32_t a, uint32_t)
{
    if (code == kNotifyMenuChosen) {
        OnMenuCommand(code, id, a);
        // Button clicks return 1 even for an id this strip does not know, while every other code
        // returns 0.
        return 0;  // the manager acts on the choice
    }
    if (code != kNotifyButtonClicked)
        return 0;
    if (id == kMenuButtonId) {
        OpenOrChoose();
    } else if (id == kExitButtonId) {
        AskToQuit();
    } else if (id == kBackButtonId) {
        if (m_menuOpen)
            ToggleMenu();
    }
    return 1;
}

int KVMainMenu::HandleSoftKey(int32_t key, uint32_t)
{
    // The left soft key opens the menu or chooses from it. The right soft key closes an open menu;
    // with the menu closed it quits at once or asks first, depending on the table.
    if (key == int32_t(kKeySoftLeft)) {
        OpenOrChoose();
    } else if (m_menuOpen) {
        ToggleMenu();
    } else if (Build().quitAtOnce) {
        // Purges the caches and ends the program: no question first.
        PostUiMessage(kMsgPurgeAndQuit, 0, 0);
    } else {
        AskToQuit();
    }
    const int32_t* strip = Build().softKeyRepaint;
    // The repaint happens after every soft key. With kPocketPc it covers x 0, y 213, width 240 and
    // height 107.
    UIBoard::GetRoot()->InvalidateRect(strip[0], strip[1], strip[2], strip[3]);
    return 1;
}

int KVMainMenu::HandleEvent(uint32_t code, int32_t p1, int32_t p2, uint32_t tick)
{
    // Key-downs are swallowed, so every action happens on key-up.
    if (code == kEventKeyDown)
        return 1;
    if (code == kEventKeyUp) {
        if (p1 == int32_t(kKeySoftLeft) || p1 == int32_t(kKeySoftRight))
            return HandleSoftKey(p1, tick);
        // While the menu is open it gets every other key-up, so the strip's own buttons never see
        // them.
        if (m_menuOpen) {
            m_menu->HandleEvent(code, p1, p2, tick);
            return 1;
        }
        return UIBoard::HandleEvent(code, p1, p2, tick);
    }
    if (m_menuOpen && (code == kEventPenUp || code == kEventPenDown || code == kEventPenMove)) {
        const bool inside = InMenuArea(p1, p2);
        // A pen-up anywhere but on the menu closes it, on the strip too: the menu button
        // under the pen must not choose the current item.
        if (code == kEventPenUp && !inside) {
            ToggleMenu();
            return 1;
        }
        if (inside) {
            const Rect area = MenuArea();
            // Strip coordinates are turned into menu coordinates. With kPocketPc, a pen at (10,
            // -100) reaches the menu at (5, 26), which is the second row.
            m_menu->HandleEvent(code, p1 - area.x, p2 - area.y, tick);
            return 1;
        }
        // A pen-down or pen-move outside the menu and above the strip is dropped; one on the strip
        // goes on to the strip's children.
        if (p2 < 0)
            return 1;
    }
    return UIBoard::HandleEvent(code, p1, p2, tick);
}

void KVMainMenu::ToggleOnline()
{
    Settings& settings = AppController::Instance().GetSettings();
    // Each call flips the flag, the first item's text, the shared online setting and the owner's
    // notice together.
    if (!m_onlineItem) {
        m_onlineItem = 1;
        m_menu->SetItemText(0, home::TipText(OnlineItemText(1)));
        StoreShared(settings.onlineState, uint8_t(Settings::kOnlineLoggedIn));
        if (m_owner)
            m_owner->ShowOnlineNotice();
    } else {
        m_onlineItem = 0;
        m_menu->SetItemText(0, home::TipText(OnlineItemText(0)));
        StoreShared(settings.onlineState, uint8_t(Settings::kOnlineOffline));
        if (m_owner)
            m_owner->ShowOfflineNotice();
    }
}

void KVMainMenu::EnableItem(int index)
{
    if (index >= 0 && index < 7)
        m_menu->EnableItem(index);
}

void KVMainMenu::StartBusyAnimation(const char16_t* text)
{
    m_busy = kBusyRunning;
    // The indicator is built once and then reused. A restart first removes it from the strip so
    // that it is not added twice.
    if (!m_flash)
        m_flash = new UIFlash(UIFlash::kFramesWithCaption, kBusyInterval);
    else
        RemoveChild(m_flash, 0, 0);
    // Between the two bar buttons: a caption too long for the bar is cut before the exit button.
    const BuildTable& build = Build();
    const int32_t busyX = build.busyX;
    // With kPocketPc the caption gets 200 - 2 - 64 = 134 pixels.
    m_flash->SetMaxWidth(build.exitButtonX - 2 - busyX);
    // A null text gets the indicator's default caption.
    m_flash->SetText(text ? text : home::UiText(int(UIFlash::kCaptionText)));
    AddChild(busyX, 0, m_flash, 1, 1);
    m_flash->Start();
    UIBoard::GetRoot()->InvalidateRect(0, Build().stripY, Build().stripW, Build().stripH);
}

void KVMainMenu::StepBusyAnimation()
{
    if (m_busy == kBusyNever || !m_flash)
        return;
    // The state follows the indicator, so an indicator that has stopped by itself reads as stopped
    // and the clock is drawn again.
    m_busy = m_flash->IsRunning() ? kBusyRunning : kBusyStopped;
    m_flash->Animate();
}

void KVMainMenu::StopBusyAnimation()
{
    // Before the first start the state is kBusyNever and this does nothing. The indicator is kept
    // for reuse and deleted with the strip.
    if (m_busy == kBusyNever || !m_flash)
        return;
    m_busy = kBusyStopped;
    m_flash->Stop();
    RemoveChild(m_flash, 0, 0);
    UIBoard::GetRoot()->InvalidateRect(0, Build().stripY, Build().stripW, Build().stripH);
}

// A whole redraw paints the whole strip.
void KVMainMenu::Show(const Painter& painter)
{
    ShowRect(painter.WithClip(Rect{0, 0, Build().stripW, Build().stripH}));
}

// The bar, the clock and the line are placed on the screen: the strip stands at (0, stripY).
void KVMainMenu::ShowRect(const Painter& strip)
{
    const Painter painter = strip.OnScreen();
    const BuildTable& build = Build();
    home::DrawSkinBottomBar(painter);
    // While the indicator runs the clock is not drawn, since the indicator's place (x 64 to 198
    // with kPocketPc) covers the clock's x of 100.
    if (m_busy != kBusyRunning)
        home::DrawShadowedClock(painter, m_clock, build.clockX, build.clockY, build.clockSize);
    if (build.closingLine)
        painter.DrawLine(3, build.stripY + 4, 173, build.stripY + 4, home::Rgb(36, 60, 113));
}
