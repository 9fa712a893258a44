// The About box, opened from the toolbar and used as a user uses it.
#include <gtest/gtest.h>

#include <string>

#include "gui_fixture.h"
#include "process_dialog.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"
#include "wine_settings.h"
#include "x_display.h"

namespace {

std::string DialogText(HWND dialog, int id) {
    return WindowTextOf(GetDlgItem(dialog, id));
}

HWND OpenAbout(const VarnokeWindow& app) {
    ClickAt(CenterOf(app.ToolbarButtonRect(IDM_ABOUT)));
    return app.WaitForDialog("About");
}

TEST(About, ShowsNameVersionAndLinkCentredOverTheWindow) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    HWND about = OpenAbout(app);
    ASSERT_TRUE(about) << "no About box after clicking About";
    EXPECT_EQ(GetWindow(about, GW_OWNER), app.dialog());
    EXPECT_FALSE(IsWindowEnabled(app.dialog())) << "the About box is modal";
    EXPECT_EQ(DialogText(about, IDC_ABOUT_NAME), "Varnoke");
    EXPECT_EQ(DialogText(about, IDC_ABOUT_VERSION), "Version 1.03");
    EXPECT_FALSE(DialogText(about, IDC_ABOUT_COPYRIGHT).empty()) << "no copyright line";
    std::string home = DialogText(about, IDC_ABOUT_LINK);
    EXPECT_TRUE(home.rfind("http://", 0) == 0 || home.rfind("https://", 0) == 0) << home;
    EXPECT_LE(home.size(), 79u);
    EXPECT_EQ(DialogText(about, IDOK), "OK");

    // Centred over the main window's client area, the toolbar included.
    RECT box{};
    GetWindowRect(about, &box);
    RECT client = app.ClientRectOnScreen();
    EXPECT_EQ(box.left, client.left + ((client.right - client.left) - (box.right - box.left)) / 2);
    EXPECT_EQ(box.top, client.top + ((client.bottom - client.top) - (box.bottom - box.top)) / 2);

    // For the people who look at the pictures: let both windows finish painting.
    Settle(500);
    std::string error;
    RECT shot = box;
    InflateRect(&shot, 6, 6);
    EXPECT_TRUE(SaveScreenshot("about-box.png", &shot, &error)) << error;
    EXPECT_TRUE(SaveScreenshot("about-over-main.png", nullptr, &error)) << error;

    PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); })) << "OK did not close the box";
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.dialog()) != FALSE; }));
    EXPECT_TRUE(app.Running());
}

// Escape leaves the box open; a click on the address opens it in the browser
// and leaves the box open too; Enter (OK) closes it. The keys and the click
// are handled in order, so once the address has been opened, the Escape
// before it has been handled.
TEST(About, EscapeKeepsItOpenAndTheLinkOpensTheHomePage) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    for (int opening = 1; opening <= 2; ++opening) {
        ForgetBrowserStarts();
        HWND about = OpenAbout(app);
        ASSERT_TRUE(about) << "opening " << opening;
        std::string home = DialogText(about, IDC_ABOUT_LINK);
        // Only a click opens the link: its double-click notification does not.
        SendMessageA(about, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_LINK, STN_DBLCLK),
                     reinterpret_cast<LPARAM>(GetDlgItem(about, IDC_ABOUT_LINK)));
        // The box may open before the system has made it the foreground
        // window; the keys below must reach it.
        ASSERT_TRUE(FocusControl(about, GetDlgItem(about, IDOK)))
            << "the About box is not the foreground window";
        PressKeys({VK_ESCAPE});
        RECT link{};
        GetWindowRect(GetDlgItem(about, IDC_ABOUT_LINK), &link);
        ClickAt(POINT{link.left + 10, (link.top + link.bottom) / 2});
        EXPECT_TRUE(WaitUntil([] { return !BrowserStarts().empty(); }, 10000))
            << "opening " << opening << ": the link opened nothing";
        Settle(300);
        std::vector<BrowserArguments> opened = BrowserStarts();
        ASSERT_EQ(opened.size(), 1u) << "opening " << opening;
        EXPECT_EQ(opened[0], BrowserArguments{home});
        EXPECT_TRUE(IsWindow(about) && IsWindowVisible(about))
            << "opening " << opening << ": Escape or the link closed the box";
        EXPECT_EQ(DialogText(about, IDC_ABOUT_NAME), "Varnoke") << "opening " << opening;
        PressKeys({VK_RETURN});
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }))
            << "opening " << opening << ": Enter did not close the box";
    }
    EXPECT_TRUE(app.Running());
}

}  // namespace
