// Keys pressed in the window as a user presses them: through the system's
// input queue to the control with the focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clipboard_text.h"
#include "gui_fixture.h"
#include "gui_text.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"

namespace {

void PrepareBoxes(VarnokeWindow& app, const char* encoded, const char* plain, int charset) {
    app.SetCheck(IDC_AUTO_CHECK, false);
    app.SelectCharset(charset);
    SetToggles(app, kPlainToggles);
    app.SetText(IDC_ENCODED_BOX, encoded);
    app.SetText(IDC_PLAIN_BOX, plain);
}

// Ctrl+D first, which the lower box must ignore; Ctrl+E then encodes. Had
// Ctrl+D decoded, the lower box would read "A" and encode to "A".
TEST(Keyboard, CtrlEEncodesFromTheLowerBoxAndCtrlDDoesNothingThere) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    PrepareBoxes(*app, "%41", "\x82\xA0", kSjis);
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_PLAIN_BOX)));
    KeyDown(VK_CONTROL);
    PressKeys({'D'});
    EXPECT_TRUE(HoldKeysUntil({'E'}, [&] { return app->Text(IDC_ENCODED_BOX) != "%41"; }))
        << "Ctrl+E in the lower box did not encode";
    KeyUp(VK_CONTROL);
    EXPECT_EQ(app->Text(IDC_ENCODED_BOX), "%82%A0");
    EXPECT_EQ(Legible(app->Text(IDC_PLAIN_BOX)), Legible("\x82\xA0")) << "the lower box changed";
}

// Ctrl+E first, which the upper box must ignore; Ctrl+D then decodes. Had
// Ctrl+E encoded, the upper box would read "b" and decode to "b".
TEST(Keyboard, CtrlDDecodesFromTheUpperBoxAndCtrlEDoesNothingThere) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    PrepareBoxes(*app, "%E3%81%82", "b", kUtf8);
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_ENCODED_BOX)));
    KeyDown(VK_CONTROL);
    PressKeys({'E'});
    EXPECT_TRUE(HoldKeysUntil({'D'}, [&] { return app->Text(IDC_PLAIN_BOX) != "b"; }))
        << "Ctrl+D in the upper box did not decode";
    KeyUp(VK_CONTROL);
    EXPECT_EQ(Legible(app->Text(IDC_PLAIN_BOX)), Legible("\x82\xA0"));
    EXPECT_EQ(app->Text(IDC_ENCODED_BOX), "%E3%81%82") << "the upper box changed";
}

TEST(Keyboard, CtrlASelectsTheWholeTextOfEitherBox) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const std::string text = "first line\r\nsecond line";
    PrepareBoxes(*app, text.c_str(), text.c_str(), kSjis);
    const struct {
        const char* name;
        int box;
        bool shift;
    } cases[] = {
        {"upper box", IDC_ENCODED_BOX, false},
        {"lower box", IDC_PLAIN_BOX, false},
        {"lower box, Ctrl+Shift+A", IDC_PLAIN_BOX, true},
    };
    for (const auto& c : cases) {
        HWND box = app->Control(c.box);
        ASSERT_TRUE(FocusControl(app->dialog(), box)) << c.name;
        ASSERT_EQ(SendMessageA(box, EM_GETSEL, 0, 0), 0) << c.name << ": the caret is not at 0";
        const LRESULT whole = MAKELRESULT(0, text.size());
        auto selected = [&] { return SendMessageA(box, EM_GETSEL, 0, 0) == whole; };
        bool held = c.shift ? HoldKeysUntil({VK_CONTROL, VK_SHIFT, 'A'}, selected)
                            : HoldKeysUntil({VK_CONTROL, 'A'}, selected);
        EXPECT_TRUE(held) << c.name << ": selection " << LOWORD(SendMessageA(box, EM_GETSEL, 0, 0))
                          << " to " << HIWORD(SendMessageA(box, EM_GETSEL, 0, 0))
                          << ", not the whole " << text.size();
        EXPECT_EQ(app->Text(c.box), text) << c.name;
    }
}

// Enter breaks the line in a box; elsewhere it presses the default button,
// Decode, or the button that has the focus.
TEST(Keyboard, EnterBreaksTheLineInABoxAndPressesAButtonElsewhere) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    PrepareBoxes(*app, "%41", "x", kSjis);
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_PLAIN_BOX)));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return app->Text(IDC_PLAIN_BOX) == "\r\nx"; }))
        << "Enter in the lower box: \"" << Legible(app->Text(IDC_PLAIN_BOX)) << "\"";
    EXPECT_EQ(app->Text(IDC_ENCODED_BOX), "%41");

    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_AUTO_CHECK)));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return app->Text(IDC_PLAIN_BOX) == "A"; }))
        << "Enter on the Auto box did not decode: \"" << Legible(app->Text(IDC_PLAIN_BOX)) << "\"";

    app->SetText(IDC_PLAIN_BOX, "a b");
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_ENCODE_BUTTON)));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return app->Text(IDC_ENCODED_BOX) == "a+b"; }))
        << "Enter on the Encode button: \"" << app->Text(IDC_ENCODED_BOX) << "\"";
}

std::string Tail(const std::string& text) {
    return text.substr(text.size() < 4 ? 0 : text.size() - 4);
}

// The box's context menu, opened from the keyboard, and its Paste item chosen
// by its access key.
bool PasteFromContextMenu(const VarnokeWindow& app, const std::function<bool()>& done) {
    PressKeys({VK_SHIFT, VK_F10});
    auto menuShown = [&] {
        HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
    };
    if (!WaitUntil(menuShown)) {
        ADD_FAILURE() << "the context menu did not open";
        return false;
    }
    PressKeys({'P'});
    return WaitUntil(done) && app.Running();
}

// Typed characters stop at the box's limit (3000 above, 1000 below); a paste
// by any key or the context menu keeps the whole clipboard text, 5000
// characters in place of the selection, and typing still stops afterwards.
// A key that the limit refuses shows nothing, so each is followed by a
// Backspace: once it has taken a character, the key before it was handled.
TEST(Keyboard, TypingStopsAtTheLimitAndAPasteKeepsTheWholeText) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    enum PasteWay { kCtrlV, kShiftInsert, kContextMenu };
    const struct {
        const char* name;
        int box;
        int limit;
        PasteWay way;
    } cases[] = {
        {"upper box, Ctrl+V", IDC_ENCODED_BOX, 3000, kCtrlV},
        {"lower box, Ctrl+V", IDC_PLAIN_BOX, 1000, kCtrlV},
        {"upper box, Shift+Insert", IDC_ENCODED_BOX, 3000, kShiftInsert},
        {"lower box, context menu", IDC_PLAIN_BOX, 1000, kContextMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareBoxes(*app, "", "", kSjis);
        HWND box = app->Control(c.box);
        const std::string filled(c.limit - 2, 'x');
        app->SetText(c.box, filled);
        ASSERT_TRUE(FocusControl(app->dialog(), box));
        SendMessageA(box, EM_SETSEL, filled.size(), filled.size());
        PressKeys({'A'});
        PressKeys({'B'});
        PressKeys({'C'});
        PressKeys({VK_BACK});
        std::string shown = app->Text(c.box);
        EXPECT_TRUE(WaitUntil([&] { return (shown = app->Text(c.box)) == filled + "a"; }))
            << "typed at the limit: " << shown.size() << " characters, ending \"" << Tail(shown)
            << "\"";

        const std::string pasted = NumberedText(5000);
        ASSERT_TRUE(PutClipboardText(pasted));
        SendMessageA(box, EM_SETSEL, 0, -1);
        auto whole = [&] { return app->Text(c.box) == pasted; };
        // Pressed and let go at once: a held key would repeat the paste.
        switch (c.way) {
            case kCtrlV:
                KeyDown(VK_CONTROL);
                PressKeys({'V'});
                KeyUp(VK_CONTROL);
                WaitUntil(whole);
                break;
            case kShiftInsert:
                PressKeys({VK_SHIFT, VK_INSERT});
                WaitUntil(whole);
                break;
            case kContextMenu:
                PasteFromContextMenu(*app, whole);
                break;
        }
        shown = app->Text(c.box);
        EXPECT_TRUE(shown == pasted)
            << "pasted " << pasted.size() << ", the box holds " << shown.size();

        PressKeys({'Q'});
        PressKeys({VK_BACK});
        const std::string shortened = pasted.substr(0, pasted.size() - 1);
        EXPECT_TRUE(WaitUntil([&] { return (shown = app->Text(c.box)) == shortened; }))
            << "typed after the paste: " << shown.size() << " characters, ending \"" << Tail(shown)
            << "\"";
    }
}

// Escape, then a key that shows on the screen with the same focus: once it
// shows, the Escape before it has been handled, and the window must be open.
TEST(Keyboard, EscapeLeavesTheWindowOpen) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    const struct {
        const char* name;
        int focus;
        WORD then;  // Space toggles the Auto box and presses a button; Q types a letter
    } cases[] = {
        {"focus on the Auto box", IDC_AUTO_CHECK, VK_SPACE},
        {"focus on the Decode button", IDC_DECODE_BUTTON, VK_SPACE},
        {"focus in the upper box", IDC_ENCODED_BOX, 'Q'},
    };
    for (const auto& c : cases) {
        PrepareBoxes(*app, "%41", "", kSjis);
        ASSERT_TRUE(FocusControl(app->dialog(), app->Control(c.focus))) << c.name;
        PressKeys({VK_ESCAPE});
        PressKeys({c.then});
        auto shown = [&] {
            switch (c.focus) {
                case IDC_AUTO_CHECK:
                    return app->Checked(IDC_AUTO_CHECK);
                case IDC_DECODE_BUTTON:
                    return app->Text(IDC_PLAIN_BOX) == "A";
                default:
                    return app->Text(IDC_ENCODED_BOX) == "q%41";
            }
        };
        EXPECT_TRUE(WaitUntil([&] { return !app->Running() || shown(); })) << c.name;
        EXPECT_TRUE(app->Running() && IsWindowVisible(app->dialog()))
            << c.name << ": Escape closed the window";
        if (!app->Running()) {
            app = SharedApp();
            ASSERT_TRUE(app);
        }
    }
}

}  // namespace
