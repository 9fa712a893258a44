// Pictures of the window for the people who look at them (saved in the
// output folder): the main window with Japanese readings and highlighted
// buttons, the compact window, and the system menu with the renamed maximize
// item. scripts/screenshot makes the README's picture from the first two.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gui_fixture.h"
#include "process_dialog.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"
#include "x_display.h"

namespace {

HWND FindOpenMenu(const VarnokeWindow& app) {
    return FindProcessWindow(GetProcessId(app.process()), "#32768", nullptr,
                             [](HWND window) { return IsWindowVisible(window) != FALSE; });
}

TEST(Screen, MainWindowWithJapaneseReadingsAndHighlightedButtons) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(IDC_AUTO_CHECK, true);
    app->SelectCharset(kUtf8);
    app->SetText(IDC_ENCODED_BOX, "%E6%97%A5%E6%9C%AC");
    app->Press(IDC_DECODE_BUTTON);
    int shown = -1;
    std::string error;
    ASSERT_TRUE(WaitForHighlights(*app, 1 << kSjis | 1 << kUtf8, &shown, &error))
        << "highlighted " << shown << " " << error;
    RECT window = app->WindowRect();
    EXPECT_TRUE(SaveScreenshot("main-window.png", &window, &error)) << error;
}

TEST(Screen, CompactWindowAndBack) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    RECT full = app->WindowRect();
    auto width = [&] { return app->WindowRect().right - app->WindowRect().left; };
    SendMessageA(app->dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return width() != full.right - full.left; }))
        << "the window did not become compact";
    Settle(300);  // let the caption finish painting
    RECT compact = app->WindowRect();
    std::string error;
    EXPECT_TRUE(SaveScreenshot("compact-window.png", &compact, &error)) << error;
    SendMessageA(app->dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return width() == full.right - full.left; }))
        << "the window did not return to its full size";
}

TEST(Screen, SystemMenuOpensWithTheRenamedItem) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_DECODE_BUTTON)));
    PressKeys({VK_MENU, VK_SPACE});
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindOpenMenu(*app)) != nullptr; }))
        << "Alt+Space opened no system menu";
    Settle(300);  // let it finish painting
    RECT area = app->WindowRect();
    RECT menuRect{};
    GetWindowRect(menu, &menuRect);
    UnionRect(&area, &area, &menuRect);
    std::string error;
    EXPECT_TRUE(SaveScreenshot("system-menu.png", &area, &error)) << error;
    // The first Escape closes the menu, the second leaves the menu mode that
    // Alt+Space began; only then do clicks reach the window again.
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return FindOpenMenu(*app) == nullptr; })) << "menu still open";
    auto inMenuMode = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(app->dialog(), nullptr), &info);
        return (info.flags & GUI_INMENUMODE) != 0;
    };
    if (inMenuMode())
        PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([&] { return !inMenuMode(); })) << "still in menu mode";
    EXPECT_TRUE(app->Running());
}

}  // namespace
