// The settings file beside the program: every key, its default and its
// reading, seen in the toolbar, the radio buttons, the Auto box and the
// window's place.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ansi_text.h"
#include "gui_fixture.h"
#include "window_ids.h"

namespace {

constexpr int kComputed = 0x7FFFFFFF;  // the position the program computes itself
// A place wholly off the screen is moved onto the work area, as near to it as
// the window fits: to the work area's left or top edge, or against its right
// or bottom edge.
constexpr int kNearEdge = 0x7FFFFFFE;
constexpr int kFarEdge = 0x7FFFFFFD;

struct SettingsCase {
    const char* name;
    const char* file;  // null: no settings file
    bool top, spc, ex1, ex2, upr;
    int charset;
    bool autoDetect;
    int x, y;
};

const SettingsCase kCases[] = {
    {"no settings file", nullptr, true, false, true, true, false, kUtf8, true, kComputed,
     kComputed},
    {"every key set one way",
     "[Default]\r\nTop=0\r\nSpace=1\r\nEx1=0x1\r\nEx2=0\r\nUpper=1\r\nCode=3\r\nAuto=0\r\nX=-"
     "20\r\n",
     false, true, false, false, true, kUtf16, false, -20, kComputed},
    {"every key set the other way",
     "[Default]\r\nTop=1\r\nSpace=yes\r\nEx1=1\r\nEx2=1\r\nUpper=0\r\nCode=0x1\r\nAuto=10\r\nY="
     "40\r\n",
     true, false, true, true, false, kEuc, true, kComputed, 40},
    {"other values keep the built-in toggles",
     "[Default]\r\nTop=2\r\nSpace=\r\nEx1=no\r\nEx2=\r\nUpper=abc\r\nCode=7\r\nAuto=no\r\nX=\r\n",
     true, false, true, true, false, kUtf8, false, kComputed, kComputed},
    {"Code -1, Auto empty", "[Default]\r\nCode=-1\r\nAuto=\r\n", true, false, true, true, false,
     kUtf8, false, kComputed, kComputed},
    {"Code letters, X and Y", "[Default]\r\nCode=abc\r\nX=100\r\nY=50\r\n", true, false, true, true,
     false, kSjis, true, 100, 50},
    {"Code empty", "[Default]\r\nCode=\r\n", true, false, true, true, false, kSjis, true, kComputed,
     kComputed},
    // Only the first 14 characters of a value count: 000000000001205 reads as
    // 120, 000000000000013 as 1 (EUC; 13 would give UTF8).
    {"values longer than 14 characters",
     "[Default]\r\nX=000000000001205\r\nCode=000000000000013\r\n", true, false, true, true, false,
     kEuc, true, 120, kComputed},
    {"X and Y far beyond the screen", "[Default]\r\nX=99999\r\nY=99999\r\n", true, false, true,
     true, false, kUtf8, true, kFarEdge, kFarEdge},
    {"X far left of the screen", "[Default]\r\nX=-99999\r\n", true, false, true, true, false, kUtf8,
     true, kNearEdge, kComputed},
    {"Y far above the screen", "[Default]\r\nY=-99999\r\n", true, false, true, true, false, kUtf8,
     true, kComputed, kNearEdge},
    {"X the largest number", "[Default]\r\nX=2147483647\r\n", true, false, true, true, false, kUtf8,
     true, kFarEdge, kComputed},
    {"keys in another section", "[Other]\r\nTop=0\r\nCode=0\r\nAuto=0\r\n", true, false, true, true,
     false, kUtf8, true, kComputed, kComputed},
};

// One program per case, one at a time, so that no other window bears on the
// window's own place and topmost state.
TEST(Settings, EveryKeyAndItsDefaultShowInTheWindow) {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        VarnokeWindow app;
        ASSERT_TRUE(StartApp(&app, c.file));
        EXPECT_EQ(app.ToolbarChecked(IDM_TOP), c.top) << "TOP";
        EXPECT_EQ(app.ToolbarChecked(IDM_SPACE), c.spc) << "Spc";
        EXPECT_EQ(app.ToolbarChecked(IDM_EX1), c.ex1) << "Ex1";
        EXPECT_EQ(app.ToolbarChecked(IDM_EX2), c.ex2) << "Ex2";
        EXPECT_EQ(app.ToolbarChecked(IDM_UPPER), c.upr) << "Upr";
        EXPECT_EQ(app.CheckedCharsets(), 1 << c.charset) << "radio buttons";
        EXPECT_EQ(app.Checked(IDC_AUTO_CHECK), c.autoDetect) << "Auto";
        EXPECT_EQ(app.Topmost(), c.top) << "topmost follows TOP";

        // The computed place centres the window without its toolbar in the
        // work area, measured from the screen's origin. A place partly on
        // the screen (X=-20) is kept.
        RECT window = app.WindowRect();
        RECT upper = app.ControlRect(IDC_ENCODED_BOX);
        MapWindowPoints(nullptr, app.dialog(), reinterpret_cast<POINT*>(&upper), 2);
        int toolbarOffset = upper.top;
        int width = window.right - window.left;
        int heightWithoutToolbar = window.bottom - window.top - toolbarOffset;
        int height = window.bottom - window.top;
        int x = c.x == kComputed   ? (work.right - width) / 2
                : c.x == kNearEdge ? work.left
                : c.x == kFarEdge  ? work.right - width
                                   : c.x;
        int y = c.y == kComputed   ? (work.bottom - heightWithoutToolbar) / 2
                : c.y == kNearEdge ? work.top
                : c.y == kFarEdge  ? work.bottom - height
                                   : c.y;
        EXPECT_EQ(window.left, x) << "left edge";
        EXPECT_EQ(window.top, y) << "top edge";
    }
}

// Folders whose names hold characters that end in the byte 0x5C, the
// backslash, in code page 932 (ソ, 能, 十, 予, 申), and one of characters that
// do not: the program starts from each and reads the settings file beside it.
TEST(Settings, ApplyToTheProgramInAFolderWithAJapaneseName) {
    for (const char* name : {"ソフト", "能", "十予申", "日本語"}) {
        SCOPED_TRACE(name);
        VarnokeWindow app;
        app.SetFolderName(Ansi(name));
        ASSERT_TRUE(StartApp(&app, "[Default]\r\nTop=0\r\nSpace=1\r\nCode=1\r\nAuto=0\r\n"));
        EXPECT_FALSE(app.ToolbarChecked(IDM_TOP)) << "TOP";
        EXPECT_TRUE(app.ToolbarChecked(IDM_SPACE)) << "Spc";
        EXPECT_EQ(app.CheckedCharsets(), 1 << kEuc) << "radio buttons";
        EXPECT_FALSE(app.Checked(IDC_AUTO_CHECK)) << "Auto";
    }
}

}  // namespace
