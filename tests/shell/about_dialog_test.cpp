// The About box opened from the real main dialog: its texts, the bold name,
// the blue underlined link with the hand cursor, its place over the main
// dialog, Escape that does not close it, and its fonts freed when it closes.
#include <gtest/gtest.h>

#include <string>

#include "identity.h"
#include "resource_ids.h"
#include "shell_test_support.h"

namespace {

// A control that uses the system font answers WM_GETFONT with null; GetObjectA then fills nothing
// and the zeroed LOGFONTA is returned.
LOGFONTA FontOf(HWND control) {
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font;
}

TEST(AboutDialogTest, ShowsIdentityAndLink) {
    RunMainDialog([](HWND dialog) {
        bool inspected = false;
        HGDIOBJ boldFont = nullptr, linkFont = nullptr;
        // The watcher is in place before IDM_ABOUT is sent, because that call is expected to
        // return only once the box has closed; the checks run in between.
        OwnedBoxWatcher watcher(dialog, [&](HWND box) {
            inspected = true;
            EXPECT_EQ(TextOf(box), "About");
            EXPECT_EQ(DialogItemText(box, IDC_ABOUT_NAME), "Varnoke");
            EXPECT_EQ(DialogItemText(box, IDC_ABOUT_VERSION), "Version 1.03");
            EXPECT_EQ(DialogItemText(box, IDC_ABOUT_COPYRIGHT), kCopyrightLine);
            EXPECT_EQ(DialogItemText(box, IDC_ABOUT_LINK), kHomePage);

            HWND name = GetDlgItem(box, IDC_ABOUT_NAME);
            HWND version = GetDlgItem(box, IDC_ABOUT_VERSION);
            HWND link = GetDlgItem(box, IDC_ABOUT_LINK);
            RECT nameClient;
            GetClientRect(name, &nameClient);
            EXPECT_EQ(FontOf(name).lfWeight, FW_BOLD);
            // A negative lfHeight is the character height without internal leading. The client
            // area starts at 0, so bottom is its height: a static 20 pixels tall wants -20.
            EXPECT_EQ(FontOf(name).lfHeight, -nameClient.bottom) << "as tall as its static";
            EXPECT_TRUE(FontOf(link).lfUnderline);
            EXPECT_NE(FontOf(link).lfWeight, FW_BOLD) << "the link's font is made afresh";
            EXPECT_FALSE(FontOf(version).lfUnderline);
            EXPECT_NE(FontOf(version).lfWeight, FW_BOLD);
            // The handles are noted while the box is open, to ask about them after it has closed.
            boldFont = reinterpret_cast<HGDIOBJ>(SendMessageA(name, WM_GETFONT, 0, 0));
            linkFont = reinterpret_cast<HGDIOBJ>(SendMessageA(link, WM_GETFONT, 0, 0));

            // Blue on the dialog's own background for the link only.
            HDC dc = CreateCompatibleDC(nullptr);
            // Sent by hand with a memory DC, so that the colour and background mode the dialog
            // sets can be read back from it.
            LRESULT brush = SendMessageA(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(link));
            EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
            EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
            EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
            // The DC still has the link's blue; another colour makes sure a blue found below comes
            // from the second message.
            SetTextColor(dc, RGB(1, 2, 3));
            brush = SendMessageA(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(version));
            EXPECT_NE(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
            EXPECT_NE(GetTextColor(dc), RGB(0, 0, 255));
            DeleteDC(dc);

            // The hand over the link, and the message answered.
            HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
            // Starting from the arrow, a hand found afterwards must come from the message.
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            // For WM_SETCURSOR a dialog hands back DWLP_MSGRESULT, so a dialog procedure that just
            // returned TRUE would give 0 here.
            EXPECT_EQ(SendMessageA(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                      TRUE);
            EXPECT_EQ(GetCursor(), hand);
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            SendMessageA(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(version),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            EXPECT_NE(GetCursor(), hand);

            // Centred over the main dialog's client area, toolbar included.
            RECT client, own;
            GetClientRect(dialog, &client);
            GetWindowRect(box, &own);
            // A client area of 600 by 400 and a box of 300 by 200 give (150, 100), still in client
            // coordinates.
            POINT expected = {(client.right - (own.right - own.left)) / 2,
                              (client.bottom - (own.bottom - own.top)) / 2};
            ClientToScreen(dialog, &expected);
            EXPECT_EQ(own.left, expected.x);
            EXPECT_EQ(own.top, expected.y);

            // Sent, not posted, so it has been handled before the visibility is checked.
            SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(IsWindowVisible(box)) << "Escape does not close the box";
            // Posted, so the box closes after this function has returned and not under it.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        SendMessageA(dialog, WM_COMMAND, IDM_ABOUT, 0);
        // Without a box the checks above would not run, and the null font handles would pass the
        // two below.
        EXPECT_TRUE(inspected);
        EXPECT_EQ(GetObjectType(boldFont), 0u) << "the bold font went with the box";
        EXPECT_EQ(GetObjectType(linkFont), 0u) << "the link font went with the box";
    });
}

// The version resource that Windows shows in the file's properties carries
// the About box's version: 1.03 is file and product version 1.3.0.0.
TEST(AboutDialogTest, VersionResourceHasTheAboutBoxVersion) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u) << "no version resource";
    // The pointers fixed and text below point into this buffer, so it has to outlive them.
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, &info[0]));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(&info[0], "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: 3 is the minor number, 1 the major.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(3, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(3, 1));

    for (const char* name : {"FileVersion", "ProductVersion"}) {
        char* text = nullptr;
        std::string key = std::string("\\StringFileInfo\\041104B0\\") + name;
        ASSERT_TRUE(VerQueryValueA(&info[0], key.c_str(), reinterpret_cast<void**>(&text), &length))
            << name;
        EXPECT_EQ("Version " + std::string(text), kVersionText) << name;
        // The literal keeps kVersionText and the resource from changing together unnoticed.
        EXPECT_STREQ(text, "1.03") << name;
    }
}

}  // namespace
