// The toolbar's buttons, clicked with the mouse as a user clicks them.
#include <gtest/gtest.h>

#include <string>

#include "clipboard_text.h"
#include "gui_fixture.h"
#include "gui_text.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"
#include "wine_settings.h"
#include "x_display.h"

namespace {

// Clicks the button where the screen shows it. A button that lies outside the
// window cannot be clicked by a user: that fails, and the command is then sent
// as the toolbar sends it, posted (a click does not wait for it either), so
// that the command itself is still tested.
void ClickToolbar(const VarnokeWindow& app, int command) {
    RECT button = app.ToolbarButtonRect(command);
    RECT client = app.ClientRectOnScreen();
    POINT center = CenterOf(button);
    if (PtInRect(&client, center)) {
        ClickAt(center);
        return;
    }
    ADD_FAILURE() << "toolbar button " << command << " at " << button.left << ".." << button.right
                  << " lies outside the window's client area " << client.left << ".."
                  << client.right << ": it cannot be clicked";
    app.PostCommand(command);
}

TEST(Toolbar, TopTurnsTheTopmostStateOffAndOn) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    ASSERT_TRUE(app.ToolbarChecked(IDM_TOP));
    ASSERT_TRUE(app.Topmost()) << "TOP is on at start: the window starts topmost";
    ClickToolbar(app, IDM_TOP);
    EXPECT_TRUE(WaitUntil([&] { return !app.ToolbarChecked(IDM_TOP) && !app.Topmost(); }))
        << "after TOP off: checked " << app.ToolbarChecked(IDM_TOP) << ", topmost "
        << app.Topmost();
    // Back on as the toolbar reports a click: a second real click this soon is
    // sometimes taken by the tip that the first one brought up.
    app.SetToolbarCheck(IDM_TOP, true);
    app.SendCommand(IDM_TOP);
    EXPECT_TRUE(WaitUntil([&] { return app.ToolbarChecked(IDM_TOP) && app.Topmost(); }))
        << "after TOP on: checked " << app.ToolbarChecked(IDM_TOP) << ", topmost " << app.Topmost();
}

TEST(Toolbar, CopyPutsTheWholeUpperBoxOnTheClipboard) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"5000 characters", NumberedText(5000)},
        {"Japanese text", "%E3%81%82 \x82\xA0\x82\xA2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PutClipboardText("(clipboard before)"));
        app->SetText(IDC_ENCODED_BOX, c.text);
        // The program opens the clipboard once per Copy; when this test's own
        // polling holds it at that moment, Copy does nothing, as for a user
        // whose clipboard another program holds, and is pressed again.
        std::string copied;
        bool changed = false;
        for (int press = 0; press < 3 && !changed; ++press) {
            ClickToolbar(*app, IDM_COPY);
            changed = WaitUntil(
                [&] { return GetClipboardText(&copied) && copied != "(clipboard before)"; }, 2000);
        }
        EXPECT_TRUE(changed) << c.name << ": the clipboard did not change";
        EXPECT_EQ(copied.size(), c.text.size()) << c.name;
        EXPECT_EQ(copied, c.text) << c.name;
    }
}

// The clipboard text goes in at the caret; then the whole box is decoded.
TEST(Toolbar, PasteInsertsAtTheCaretAndDecodesTheWholeBox) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(IDC_AUTO_CHECK, true);
    app->SelectCharset(kSjis);
    app->SetText(IDC_ENCODED_BOX, "%E3%82");
    app->SetText(IDC_PLAIN_BOX, "(before)");
    SendMessageA(app->Control(IDC_ENCODED_BOX), EM_SETSEL, 3, 3);
    ASSERT_TRUE(PutClipboardText("%81"));
    ClickToolbar(*app, IDM_PASTE);
    EXPECT_TRUE(WaitUntil([&] { return app->Text(IDC_PLAIN_BOX) != "(before)"; }))
        << "Paste did not decode";
    EXPECT_EQ(app->Text(IDC_ENCODED_BOX), "%E3%81%82");
    EXPECT_EQ(Legible(app->Text(IDC_PLAIN_BOX)), Legible("\x82\xA0"));
    int shown = -1;
    std::string error;
    EXPECT_TRUE(WaitForHighlights(*app, 1 << kUtf8, &shown, &error))
        << "UTF8 detected: highlighted " << shown << " " << error;
}

// Paste takes the whole clipboard text, which another program put there,
// past the upper box's typing limit, and decodes all of it: a 10,000-character
// UTF-8 address gives one reading of the whole address.
TEST(Toolbar, PasteOfALongAddressDecodesItWhole) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(IDC_AUTO_CHECK, true);
    app->SelectCharset(kSjis);
    app->SetText(IDC_ENCODED_BOX, "");
    app->SetText(IDC_PLAIN_BOX, "(before)");
    // An odd number of bytes, which no Shift_JIS reading fits.
    const std::string tail = "?page=12&sort=new";
    const std::string address = "http://varnoke.test/" + Repeat("%E3%81%82", 1107) + tail;
    const std::string reading = "http://varnoke.test/" + Repeat("\x82\xA0", 1107) + tail;
    ASSERT_EQ(address.size(), 10000u);
    ASSERT_TRUE(PutClipboardText(address));
    ClickToolbar(*app, IDM_PASTE);
    EXPECT_TRUE(WaitUntil([&] { return app->Text(IDC_PLAIN_BOX) != "(before)"; }))
        << "Paste did not decode";
    EXPECT_EQ(app->Text(IDC_ENCODED_BOX).size(), address.size());
    EXPECT_TRUE(app->Text(IDC_ENCODED_BOX) == address);
    EXPECT_EQ(app->Text(IDC_PLAIN_BOX).size(), reading.size());
    EXPECT_TRUE(app->Text(IDC_PLAIN_BOX) == reading)
        << "the reading begins " << Legible(app->Text(IDC_PLAIN_BOX).substr(0, 40));
    RECT window = app->WindowRect();
    std::string error;
    EXPECT_TRUE(SaveScreenshot("paste-long-address.png", &window, &error)) << error;
}

// Clear empties both boxes and leaves the choices, and the highlight of the
// last detection, as they were.
TEST(Toolbar, ClearEmptiesBothBoxesAndKeepsTheChoices) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(IDC_AUTO_CHECK, true);
    app->SelectCharset(kEuc);
    app->SetText(IDC_ENCODED_BOX, "%A4%A2");
    app->Press(IDC_DECODE_BUTTON);
    int shown = -1;
    std::string error;
    ASSERT_TRUE(WaitForHighlights(*app, 1 << kSjis | 1 << kEuc, &shown, &error))
        << "before Clear: highlighted " << shown << " " << error;
    ClickToolbar(*app, IDM_CLEAR);
    EXPECT_TRUE(WaitUntil([&] {
        return app->Text(IDC_ENCODED_BOX).empty() && app->Text(IDC_PLAIN_BOX).empty();
    })) << "upper \""
        << app->Text(IDC_ENCODED_BOX) << "\", lower \"" << Legible(app->Text(IDC_PLAIN_BOX))
        << "\"";
    EXPECT_EQ(app->CheckedCharsets(), 1 << kEuc);
    EXPECT_TRUE(app->Checked(IDC_AUTO_CHECK));
    // Repainted meanwhile, the highlight must still be there.
    InvalidateRect(app->dialog(), nullptr, TRUE);
    Settle(300);
    EXPECT_TRUE(WaitForHighlights(*app, 1 << kSjis | 1 << kEuc, &shown, &error))
        << "after Clear: highlighted " << shown << " " << error;
}

// A code page 932 text as the recording browser, a Linux program, gets it.
std::string Utf8Of(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                    static_cast<int>(wide.size())));
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr));
    return utf8;
}

// Web opens only "http://" and "https://" addresses, compared exactly, and
// opens the whole address as one argument of the browser's command line,
// whatever the box holds: a byte that would end or split the argument (a
// quote, a blank, a line break) arrives as its %XX escape, and backslashes
// at the end arrive as they are. The recording
// browser, registered as "%1" like a browser, writes down every argument.
TEST(Toolbar, WebOpensTheWholeAddressAsOneArgument) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    ForgetBrowserStarts();
    const char* const ignored[] = {
        "HTTP://varnoke.test/capitals",
        " http://varnoke.test/blank-in-front",
        "ftp://varnoke.test/other-scheme",
        "https:/varnoke.test/one-slash",
        "http:varnoke.test",
        "",
    };
    // Sent, not clicked: Web shows nothing in the window, so a click would
    // race the next text put in the box.
    for (const char* text : ignored) {
        app->SetText(IDC_ENCODED_BOX, text);
        app->SendCommand(IDM_WEB);
    }
    const std::string http = "http://varnoke.test/" + Repeat("abcdefghij", 28);  // 300
    ASSERT_EQ(http.size(), 300u);
    const struct {
        const char* name;
        std::string text;
        std::string argument;
    } opened[] = {
        {"300 characters", http, http},
        {"https", "https://varnoke.test/" + Repeat("0123456789", 28) + "/end",
         "https://varnoke.test/" + Repeat("0123456789", 28) + "/end"},
        {"escapes, a query and Japanese text, as they are",
         "http://varnoke.test/%E3%81%82?q=\x95\x5C&r='a'#top",
         Utf8Of("http://varnoke.test/%E3%81%82?q=\x95\x5C&r='a'#top")},
        {"a quote and blanks that would add browser options",
         "http://127.0.0.1/\" --evil-flag=1 \"x", "http://127.0.0.1/%22%20--evil-flag=1%20%22x"},
        {"a line break and a tab, which a browser leaves out", "http://varnoke.test/a\r\nb\tc",
         "http://varnoke.test/abc"},
        {"a line break and blanks at the end, as a line copied from a log has",
         "http://varnoke.test/a b \r\n", "http://varnoke.test/a%20b"},
        {"backslashes at the end, which the quote after them would take",
         "http://varnoke.test/a\\b\\\\", "http://varnoke.test/a\\b\\\\"},
    };
    size_t count = 0;
    for (const auto& c : opened) {
        app->SetText(IDC_ENCODED_BOX, c.text);
        app->SendCommand(IDM_WEB);
        ++count;
        EXPECT_TRUE(WaitUntil([&] { return BrowserStarts().size() >= count; }, 10000))
            << c.name << ": nothing was opened";
        std::vector<BrowserArguments> starts = BrowserStarts();
        ASSERT_EQ(starts.size(), count) << c.name << ": an ignored text was opened";
        EXPECT_EQ(starts.back(), BrowserArguments{c.argument}) << c.name;
    }
}

TEST(Toolbar, ExitClosesTheProgramWithExitCodeZero) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    app.SetText(IDC_ENCODED_BOX, "%41");
    ClickToolbar(app, IDM_EXIT);
    DWORD code = 1;
    ASSERT_TRUE(app.WaitForExit(10000, &code)) << "Exit did not close the program";
    EXPECT_EQ(code, 0u);
}

}  // namespace
