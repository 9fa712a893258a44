// The toolbar's buttons, clicked with the mouse as a user clicks them.
#include <gtest/gtest.h>

#include <string>

#include "clipboard_text.h"
#include "gui_fixture.h"
#include "gui_text.h"
#include "gui_wait.h"
#include "user_input.h"
#include "varnoke_ids.h"
#include "wine_settings.h"

namespace {

// A text in which every position differs from its neighbours' (numbers with
// separators), so that a cut or a lost piece shows.
std::string NumberedText(size_t length) {
    std::string text;
    for (int i = 0; text.size() < length; ++i)
        text += std::to_string(i) + (i % 10 == 9 ? "/" : ".");
    text.resize(length);
    return text;
}

// Clicks the button where the screen shows it. A button that lies outside the
// window cannot be clicked by a user: that fails, and the command is then sent
// as the toolbar sends it (without waiting for it, as a click does not), so
// that the command itself is still tested.
void ClickToolbar(const VarnokeApp& app, int command) {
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
    SendNotifyMessageA(app.dialog(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                       reinterpret_cast<LPARAM>(app.toolbar()));
}

// The command as the toolbar sends it, handled when this returns: for a
// command that shows nothing in the window (Web), whose clicks would
// otherwise race the next text put in the box.
void SendToolbarCommand(const VarnokeApp& app, int command) {
    SendMessageA(app.dialog(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                 reinterpret_cast<LPARAM>(app.toolbar()));
}

TEST(Toolbar, TopTurnsTheTopmostStateOffAndOn) {
    VarnokeApp app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    ASSERT_TRUE(app.ToolbarChecked(kTop));
    ASSERT_TRUE(app.Topmost()) << "TOP is on at start: the window starts topmost";
    ClickToolbar(app, kTop);
    EXPECT_TRUE(WaitUntil([&] { return !app.ToolbarChecked(kTop) && !app.Topmost(); }))
        << "after TOP off: checked " << app.ToolbarChecked(kTop) << ", topmost " << app.Topmost();
    // Back on as the toolbar reports a click: a second real click this soon is
    // sometimes taken by the tip that the first one brought up.
    app.SetToolbarCheck(kTop, true);
    SendToolbarCommand(app, kTop);
    EXPECT_TRUE(WaitUntil([&] { return app.ToolbarChecked(kTop) && app.Topmost(); }))
        << "after TOP on: checked " << app.ToolbarChecked(kTop) << ", topmost " << app.Topmost();
}

TEST(Toolbar, CopyPutsTheWholeUpperBoxOnTheClipboard) {
    VarnokeApp* app = SharedApp();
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
        app->SetText(kEncodedBox, c.text);
        // The program opens the clipboard once per Copy; when this test's own
        // polling holds it at that moment, Copy does nothing, as for a user
        // whose clipboard another program holds, and is pressed again.
        std::string copied;
        bool changed = false;
        for (int press = 0; press < 3 && !changed; ++press) {
            ClickToolbar(*app, kCopy);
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
    VarnokeApp* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(kAutoCheck, true);
    app->SelectCharset(kSjis);
    app->SetText(kEncodedBox, "%E3%82");
    app->SetText(kPlainBox, "(before)");
    SendMessageA(app->Control(kEncodedBox), EM_SETSEL, 3, 3);
    ASSERT_TRUE(PutClipboardText("%81"));
    ClickToolbar(*app, kPaste);
    EXPECT_TRUE(WaitUntil([&] { return app->Text(kPlainBox) != "(before)"; }))
        << "Paste did not decode";
    EXPECT_EQ(app->Text(kEncodedBox), "%E3%81%82");
    EXPECT_EQ(Legible(app->Text(kPlainBox)), Legible("\x82\xA0"));
    int shown = -1;
    std::string error;
    EXPECT_TRUE(WaitForHighlights(*app, 1 << kUtf8, &shown, &error))
        << "UTF8 detected: highlighted " << shown << " " << error;
}

// Pasting obeys the upper box's typing limit of 3000 characters.
TEST(Toolbar, PasteStopsAtTheUpperBoxsTypingLimit) {
    VarnokeApp* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(kAutoCheck, false);
    app->SelectCharset(kSjis);
    app->SetText(kEncodedBox, "");
    app->SetText(kPlainBox, "(before)");
    ASSERT_TRUE(PutClipboardText(Repeat("ab", 1750)));
    ClickToolbar(*app, kPaste);
    EXPECT_TRUE(WaitUntil([&] { return app->Text(kPlainBox) != "(before)"; }))
        << "Paste did not decode";
    EXPECT_EQ(app->Text(kEncodedBox), Repeat("ab", 1500));
    EXPECT_EQ(app->Text(kPlainBox), Repeat("ab", 1500));
}

// Clear empties both boxes and leaves the choices, and the highlight of the
// last detection, as they were.
TEST(Toolbar, ClearEmptiesBothBoxesAndKeepsTheChoices) {
    VarnokeApp* app = SharedApp();
    ASSERT_TRUE(app);
    app->SetCheck(kAutoCheck, true);
    app->SelectCharset(kEuc);
    app->SetText(kEncodedBox, "%A4%A2");
    app->Press(kDecodeButton);
    int shown = -1;
    std::string error;
    ASSERT_TRUE(WaitForHighlights(*app, 1 << kSjis | 1 << kEuc, &shown, &error))
        << "before Clear: highlighted " << shown << " " << error;
    ClickToolbar(*app, kClear);
    EXPECT_TRUE(WaitUntil([&] {
        return app->Text(kEncodedBox).empty() && app->Text(kPlainBox).empty();
    })) << "upper \""
        << app->Text(kEncodedBox) << "\", lower \"" << Legible(app->Text(kPlainBox)) << "\"";
    EXPECT_EQ(app->CheckedCharsets(), 1 << kEuc);
    EXPECT_TRUE(app->Checked(kAutoCheck));
    // Repainted meanwhile, the highlight must still be there.
    InvalidateRect(app->dialog(), nullptr, TRUE);
    Settle(300);
    EXPECT_TRUE(WaitForHighlights(*app, 1 << kSjis | 1 << kEuc, &shown, &error))
        << "after Clear: highlighted " << shown << " " << error;
}

// Web opens only "http://" and "https://" addresses, compared exactly, and
// opens the whole address. The recording browser writes down what it is given.
TEST(Toolbar, WebOpensHttpAndHttpsAddressesWhole) {
    VarnokeApp* app = SharedApp();
    ASSERT_TRUE(app);
    ForgetOpenedAddresses();
    const char* const ignored[] = {
        "HTTP://varnoke.test/capitals",
        " http://varnoke.test/blank-in-front",
        "ftp://varnoke.test/other-scheme",
        "https:/varnoke.test/one-slash",
        "http:varnoke.test",
        "",
    };
    for (const char* text : ignored) {
        app->SetText(kEncodedBox, text);
        SendToolbarCommand(*app, kWeb);
    }
    const std::string http = "http://varnoke.test/" + Repeat("abcdefghij", 28);  // 300
    const std::string https = "https://varnoke.test/" + Repeat("0123456789", 28) + "/end";
    ASSERT_EQ(http.size(), 300u);
    app->SetText(kEncodedBox, http);
    SendToolbarCommand(*app, kWeb);
    EXPECT_TRUE(WaitUntil([] { return !OpenedAddresses().empty(); }, 10000))
        << "nothing was opened for " << http;
    Settle(500);  // the ignored ones came first: had one been opened, it is written down by now
    std::vector<std::string> opened = OpenedAddresses();
    ASSERT_EQ(opened.size(), 1u) << "opened first: " << (opened.empty() ? "" : opened[0]);
    EXPECT_EQ(opened[0], http);

    app->SetText(kEncodedBox, https);
    SendToolbarCommand(*app, kWeb);
    EXPECT_TRUE(WaitUntil([] { return OpenedAddresses().size() >= 2; }, 10000))
        << "nothing was opened for " << https;
    opened = OpenedAddresses();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], https);
}

TEST(Toolbar, ExitClosesTheProgramWithExitCodeZero) {
    VarnokeApp app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    app.SetText(kEncodedBox, "%41");
    ClickToolbar(app, kExit);
    DWORD code = 1;
    ASSERT_TRUE(app.WaitForExit(10000, &code)) << "Exit did not close the program";
    EXPECT_EQ(code, 0u);
}

}  // namespace
