// The main window itself: its toolbar and tooltips, its size and compact
// mode, its typing limits, and the ways it closes.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui_fixture.h"
#include "gui_text.h"
#include "process_dialog.h"
#include "remote_block.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"
#include "x_display.h"

namespace {

// What one toolbar button must show: the label on the button itself and the text of its tooltip.
struct Tip {
    int command;
    const char* label;
    const char* text;  // UTF-8
};

// Listed from left to right as on the toolbar: the layout test compares each button with the one
// before it, so the order counts there. The tooltip test looks the tools up by command.
const Tip kTips[] = {
    {IDM_TOP, "TOP", "最前面表示"},
    {IDM_SPACE, "Spc", "空白を「+」に変換しない"},
    {IDM_EX1, "Ex1", "「/:」を変換しない"},
    {IDM_EX2, "Ex2", "「?&=,」を変換しない"},
    {IDM_UPPER, "Upr", "16進数字を大文字にする"},
    {IDM_COPY, "Copy", "エンコード文字列をコピー"},
    {IDM_PASTE, "Paste", "エンコード文字列を貼付"},
    {IDM_CLEAR, "Clear", "クリア"},
    {IDM_WEB, "Web", "ブラウザ起動"},
    {IDM_ABOUT, "About", "バージョン情報表示"},
    {IDM_EXIT, "Exit", "終了"},
};

// The program's own tooltip window for the toolbar: owned by the dialog, and
// not the one that the toolbar makes for itself.
HWND FindToolbarTooltip(const VarnokeWindow& app) {
    // Null when the toolbar has no tooltip of its own; the comparison below then excludes nothing.
    HWND toolbarOwn = reinterpret_cast<HWND>(SendMessageA(app.toolbar(), TB_GETTOOLTIPS, 0, 0));
    return FindProcessWindow(
        GetProcessId(app.process()), TOOLTIPS_CLASSA, nullptr, [&](HWND window) {
            return GetWindow(window, GW_OWNER) == app.dialog() && window != toolbarOwn;
        });
}

// The text is written into a block in the program's process and read from there. A failed call, an
// empty label or a text too long for the buffer gives "".
std::string ButtonText(const VarnokeWindow& app, int command) {
    RemoteBlock block(app.process(), 256);
    char text[256] = "";
    LRESULT length = SendMessageA(app.toolbar(), TB_GETBUTTONTEXTA, command, block.At());
    // The length leaves out the null: "Copy" gives 4, and 5 bytes are read.
    if (length <= 0 || length >= 256 || !block.Read(0, text, length + 1))
        return "";
    return text;
}

TEST(Window, ToolbarShowsElevenLabelledButtonsWithAGapInTheWindow) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    // TB_BUTTONCOUNT counts the separator as a button.
    EXPECT_EQ(SendMessageA(app->toolbar(), TB_BUTTONCOUNT, 0, 0), 12)
        << "eleven buttons and the gap";
    RECT client = app->ClientRectOnScreen();
    RECT previous{};
    for (const Tip& tip : kTips) {
        EXPECT_EQ(ButtonText(*app, tip.command), tip.label) << "button " << tip.command;
        RECT button = app->ToolbarButtonRect(tip.command);
        // The last condition refuses an empty rectangle, which could otherwise pass as lying
        // inside.
        EXPECT_TRUE(button.left >= client.left && button.right <= client.right &&
                    button.top >= client.top && button.right > button.left)
            << tip.label << " at " << button.left << ".." << button.right
            << " is not inside the window's client area " << client.left << ".." << client.right;
        // Copy is the one button after the gap: if Upr ends at 200, Copy must start at 212. TOP
        // has no button before it, so it is compared with nothing.
        if (tip.command == IDM_COPY) {
            EXPECT_EQ(button.left - previous.right, 12) << "the gap between Upr and Copy";
        } else if (tip.command != IDM_TOP) {
            EXPECT_EQ(button.left, previous.right)
                << "between " << tip.label << " and the one before";
        }
        previous = button;
    }
}

TEST(Window, ToolbarHasElevenTooltipsFromTheStringTable) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    HWND tooltip = FindToolbarTooltip(*app);
    ASSERT_TRUE(tooltip) << "no tooltip window of the program's own, owned by the dialog";
    ASSERT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 11);
    HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(app->dialog(), GWLP_HINSTANCE));
    // One block serves both loops: the TOOLINFOA lies at its start, and the 512 bytes after it
    // take the text in the second loop.
    RemoteBlock block(app->process(), sizeof(TOOLINFOA) + 512);
    ASSERT_TRUE(block.ok());
    // A set, so a command registered twice leaves fewer than eleven entries and fails the
    // comparison with the expected ones.
    std::set<UINT_PTR> commands;
    for (int i = 0; i < 11; ++i) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // The tooltip reads cbSize from the structure it is given, so it has to be in the
        // program's memory before the call.
        block.Write(0, &tool, sizeof tool);
        ASSERT_TRUE(SendMessageA(tooltip, TTM_ENUMTOOLSA, i, block.At())) << "tool " << i;
        block.Read(0, &tool, sizeof tool);
        commands.insert(tool.uId);
        EXPECT_EQ(tool.hwnd, app->toolbar()) << "tool " << tool.uId;
        // With TTF_SUBCLASS the tooltip watches the toolbar's mouse messages itself; without it
        // they would have to be relayed.
        EXPECT_TRUE(tool.uFlags & TTF_SUBCLASS) << "tool " << tool.uId;
        EXPECT_EQ(tool.hinst, instance) << "tool " << tool.uId;
        RECT button{};
        RemoteBlock rect(app->process(), sizeof button);
        // Both rectangles are in the toolbar's client coordinates, so they are compared without
        // mapping.
        SendMessageA(app->toolbar(), TB_GETITEMRECT,
                     SendMessageA(app->toolbar(), TB_COMMANDTOINDEX, tool.uId, 0), rect.At());
        rect.Read(0, &button, sizeof button);
        EXPECT_TRUE(EqualRect(&button, &tool.rect)) << "tool " << tool.uId << " covers its button";
    }
    std::set<UINT_PTR> expected;
    for (const Tip& tip : kTips)
        expected.insert(tip.command);
    EXPECT_EQ(commands, expected);

    // What the tooltip shows for each tool, as it reads it from the program.
    for (const Tip& tip : kTips) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = app->toolbar();
        tool.uId = tip.command;
        // Must be an address in the program's process, since the tooltip writes there: the part of
        // the block right behind the structure.
        tool.lpszText = reinterpret_cast<char*>(block.At(sizeof tool));
        block.Write(0, &tool, sizeof tool);
        // Ends the buffer at its first byte, so a query that writes nothing reads as an empty
        // text, not as the previous button's tip.
        block.Write(sizeof tool, "", 1);
        SendMessageA(tooltip, TTM_GETTEXTA, 256, block.At());
        // One byte more than is read, so the text ends in a null even if all 256 bytes are filled.
        char text[257] = "";
        block.Read(sizeof tool, text, 256);
        EXPECT_EQ(Legible(text), tip.text) << "tooltip of " << tip.label;
    }
}

// Resting the pointer on a button shows the program's tooltip for it.
TEST(Window, RestingThePointerOnAButtonShowsItsTooltip) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    HWND tooltip = FindToolbarTooltip(*app);
    ASSERT_TRUE(tooltip);
    // Tips show over the active window only, as for a user.
    ASSERT_TRUE(FocusControl(app->dialog(), app->Control(IDC_DECODE_BUTTON)));
    std::string error;
    RECT ex2 = app->ToolbarButtonRect(IDM_EX2);
    // Two different points inside the button, so the pointer moves over it even if it already
    // rested at one of them.
    ASSERT_TRUE(MovePointer(POINT{ex2.left + 3, ex2.top + 3}, &error)) << error;
    ASSERT_TRUE(MovePointer(CenterOf(ex2), &error)) << error;
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(tooltip) != FALSE; }, 5000))
        << "no tooltip shown over Ex2";
    RECT shown{};
    GetWindowRect(tooltip, &shown);
    RECT area = app->WindowRect();
    // The tip can reach beyond the window, so the picture covers both, with a margin of 8 pixels.
    UnionRect(&area, &area, &shown);
    InflateRect(&area, 8, 8);
    EXPECT_TRUE(SaveScreenshot("tooltip-ex2.png", &area, &error)) << error;
    // Tidying up: the window is shared, and a tip left showing could take a click meant for a
    // button in a later test. Neither result is checked.
    MovePointer(POINT{5, 5}, &error);
    WaitUntil([&] { return !IsWindowVisible(tooltip); }, 3000);
}

TEST(Window, ControlsSitBelowTheToolbarInAWindowTallerByIt) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    RECT toolbar{};
    GetWindowRect(app->toolbar(), &toolbar);
    // A null source window means screen coordinates. All the rectangles are brought into the
    // dialog's client area, where its top edge is 0.
    MapWindowPoints(nullptr, app->dialog(), reinterpret_cast<POINT*>(&toolbar), 2);
    RECT upper = app->ControlRect(IDC_ENCODED_BOX);
    RECT lower = app->ControlRect(IDC_PLAIN_BOX);
    MapWindowPoints(nullptr, app->dialog(), reinterpret_cast<POINT*>(&upper), 2);
    MapWindowPoints(nullptr, app->dialog(), reinterpret_cast<POINT*>(&lower), 2);
    RECT client{};
    GetClientRect(app->dialog(), &client);
    // Rules out a toolbar without height at the top, with which the next comparison would hold
    // although nothing is shown.
    EXPECT_GT(toolbar.bottom, 0);
    EXPECT_EQ(upper.top, toolbar.bottom) << "the upper box starts right below the toolbar";
    EXPECT_EQ(lower.bottom, client.bottom) << "the lower box ends at the window's bottom";
}

// These limits apply to typing; text set with WM_SETTEXT may be longer.
TEST(Window, TypingLimitsAre3000And1000) {
    VarnokeWindow* app = SharedApp();
    ASSERT_TRUE(app);
    EXPECT_EQ(SendMessageA(app->Control(IDC_ENCODED_BOX), EM_GETLIMITTEXT, 0, 0), 3000);
    EXPECT_EQ(SendMessageA(app->Control(IDC_PLAIN_BOX), EM_GETLIMITTEXT, 0, 0), 1000);
}

// A point of the caption's maximize button, found by asking the window what
// lies under the points of its caption row.
bool FindMaximizeButton(const VarnokeWindow& app, POINT* point) {
    RECT window = app.WindowRect();
    RECT client = app.ClientRectOnScreen();
    // Halfway between the window's top and its client area: with 100 and 126 the row is 113.
    int y = (window.top + client.top) / 2;
    // Going left from the right edge, the first hit is the button's rightmost point. The result
    // lies 3 pixels further in, 497 for a hit at 500, so that a click does not land on the border.
    for (int x = window.right - 1; x > window.left; --x) {
        LRESULT hit = SendMessageA(app.dialog(), WM_NCHITTEST, 0, MAKELPARAM(x, y));
        if (hit == HTMAXBUTTON) {
            *point = POINT{x - 3, y};
            return true;
        }
    }
    return false;
}

TEST(Window, MaximizeButtonTogglesTheCompactSizeKeepingTheTopRightCorner) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    RECT full = app.WindowRect();
    const int compactWidth = 4 * GetSystemMetrics(SM_CYSIZE);
    const int compactHeight = GetSystemMetrics(SM_CYMINIMIZED);
    POINT button{};
    ASSERT_TRUE(FindMaximizeButton(app, &button)) << "no maximize button in the caption";
    ClickAt(button);
    // The click goes through the input queue and returns before the window has handled it, so the
    // change of width is waited for.
    ASSERT_TRUE(WaitUntil([&] {
        return app.WindowRect().right - app.WindowRect().left != full.right - full.left;
    })) << "the maximize button did not change the size";
    RECT compact = app.WindowRect();
    EXPECT_EQ(compact.right - compact.left, compactWidth);
    EXPECT_EQ(compact.bottom - compact.top, compactHeight);
    EXPECT_EQ(compact.right, full.right) << "the right edge stays";
    EXPECT_EQ(compact.top, full.top) << "the top edge stays";
    // The size changes without the window entering the maximized state.
    EXPECT_FALSE(IsZoomed(app.dialog()));

    // Again, now as the system command with low bits set (a double click on the caption).
    SendMessageA(app.dialog(), WM_SYSCOMMAND, SC_MAXIMIZE | 2, 0);
    // No wait is needed, as the command was sent and has been handled. Its value was 0xF032: the
    // system uses the four low bits for itself, and a handler that compared them too would miss
    // the command.
    RECT back = app.WindowRect();
    EXPECT_EQ(back.right - back.left, full.right - full.left);
    EXPECT_EQ(back.bottom - back.top, full.bottom - full.top);
    EXPECT_EQ(back.right, full.right);
    EXPECT_EQ(back.top, full.top);
    EXPECT_FALSE(IsZoomed(app.dialog()));

    // Compact, then moved: the corner that stays is where the window is now.
    SendMessageA(app.dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Only the position changes, so the compact window's right edge is now at 100 + compactWidth.
    SetWindowPos(app.dialog(), nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(app.dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RECT moved = app.WindowRect();
    // The window grows to the left from that corner: with a compact width of 72 and a full width
    // of 400, it runs from -228 to 172.
    EXPECT_EQ(moved.right, 100 + compactWidth);
    EXPECT_EQ(moved.top, 120);
    EXPECT_EQ(moved.right - moved.left, full.right - full.left);
}

// Maximized some other way, the window takes its full size, not the screen.
TEST(Window, MaximizedAnotherWayTheWindowKeepsItsFullSize) {
    VarnokeWindow app;
    ASSERT_TRUE(StartApp(&app, nullptr));
    RECT full = app.WindowRect();
    // Reaches the maximized state without a WM_SYSCOMMAND, so the handling tested above is not
    // involved.
    ShowWindow(app.dialog(), SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(app.dialog()) != FALSE; }));
    RECT maximized = app.WindowRect();
    EXPECT_EQ(maximized.right - maximized.left, full.right - full.left);
    EXPECT_EQ(maximized.bottom - maximized.top, full.bottom - full.top);
}

TEST(Window, CloseBoxAndAltF4CloseTheProgramWithExitCodeZero) {
    const struct {
        const char* name;
        bool altF4;
    } cases[] = {{"close box", false}, {"Alt+F4", true}};
    for (const auto& c : cases) {
        // A fresh program for each case, since each case ends the one it uses.
        VarnokeWindow app;
        ASSERT_TRUE(StartApp(&app, nullptr)) << c.name;
        app.SetText(IDC_PLAIN_BOX, "text");
        if (c.altF4) {
            // Keys go to whichever window has the focus, so the dialog needs it first. The posted
            // command in the other case is addressed to the window.
            ASSERT_TRUE(FocusControl(app.dialog(), app.Control(IDC_DECODE_BUTTON)));
            PressKeys({VK_MENU, VK_F4});
        } else {
            // SC_CLOSE is the command that the close box gives. It is posted, so the test does not
            // wait inside a call to a window that is going away.
            PostMessageA(app.dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        // Starts as 1, so a code that was never filled in cannot pass for 0.
        DWORD code = 1;
        ASSERT_TRUE(app.WaitForExit(10000, &code)) << c.name << " did not close the program";
        EXPECT_EQ(code, 0u) << c.name;
    }
}

}  // namespace
