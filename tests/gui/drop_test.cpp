// Real drag and drop onto the window: a window of the test's own starts an
// OLE drag, and the X display's pointer carries it over to the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "drag_source.h"
#include "gui_fixture.h"
#include "gui_paths.h"
#include "gui_text.h"
#include "program_copy.h"
#include "user_input.h"
#include "window_ids.h"
#include "window_wait.h"
#include "x_display.h"

namespace {

// The source sits in the screen's lower left, clear of the program's window.
const RECT kSourceArea{20, 600, 180, 680};

DragData Text(const std::string& text) {
    DragData data;
    data.hasText = true;
    data.text = text;
    return data;
}

DragData File(const std::string& path) {
    DragData data;
    data.hasFile = true;
    data.file = path;
    return data;
}

class Drop : public ::testing::Test {
protected:
    // One source for all the drops: a window's end costs Wine a while here.
    static void SetUpTestSuite() { source_ = new DragSourceWindow(kSourceArea); }
    static void TearDownTestSuite() {
        delete source_;
        source_ = nullptr;
    }

    void SetUp() override {
        app_ = SharedApp();
        ASSERT_TRUE(app_);
        ASSERT_TRUE(source_->ok());
        app_->SetCheck(IDC_AUTO_CHECK, false);
        app_->SelectCharset(kSjis);
        app_->SetText(IDC_ENCODED_BOX, "(upper before)");
        app_->SetText(IDC_PLAIN_BOX, "(lower before)");
    }

    // Drags onto the middle of the upper box and waits for the drop's decode.
    void DropOnWindow(const DragData& data, const char* name, POINT target = POINT{-1, -1}) {
        if (target.x < 0)
            target = CenterOf(app_->ControlRect(IDC_ENCODED_BOX));
        std::string error;
        ASSERT_TRUE(source_->DragTo(data, target, &result_, &error)) << name << ": " << error;
    }

    static DragSourceWindow* source_;
    VarnokeWindow* app_ = nullptr;
    DragResult result_;
};

DragSourceWindow* Drop::source_ = nullptr;

TEST_F(Drop, DroppedTextGoesIntoTheUpperBoxAndIsDecoded) {
    app_->SetCheck(IDC_AUTO_CHECK, true);
    DropOnWindow(Text("%E3%81%82"), "text");
    EXPECT_EQ(result_.result, DRAGDROP_S_DROP);
    EXPECT_EQ(result_.effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(app_->Text(IDC_ENCODED_BOX), "%E3%81%82");
    EXPECT_EQ(Legible(app_->Text(IDC_PLAIN_BOX)), Legible("\x82\xA0"));
    int shown = -1;
    std::string error;
    EXPECT_TRUE(WaitForHighlights(*app_, 1 << kUtf8, &shown, &error))
        << "UTF8 detected: highlighted " << shown << " " << error;
}

TEST_F(Drop, DroppedTextIsTakenWhole) {
    std::string text;
    for (int i = 0; text.size() < 5000; ++i)
        text += std::to_string(i) + "%2C";
    DropOnWindow(Text(text), "5000 characters of text");
    EXPECT_EQ(app_->Text(IDC_ENCODED_BOX).size(), text.size());
    EXPECT_EQ(app_->Text(IDC_ENCODED_BOX), text);
}

TEST_F(Drop, TextIsTakenBeforeAFile) {
    DragData data = Text("%41%42");
    data.hasFile = true;
    data.file = "C:\\windows\\win.ini";
    DropOnWindow(data, "text and file");
    EXPECT_EQ(app_->Text(IDC_ENCODED_BOX), "%41%42");
    EXPECT_EQ(app_->Text(IDC_PLAIN_BOX), "AB");
}

// A dropped file gives the address of an Internet Shortcut ("URL", else
// "BASEURL"), whole however long, or else its own path, whole.
TEST_F(Drop, ADroppedFileGivesItsShortcutAddressOrItsPath) {
    const std::string longUrl = "http://varnoke.test/" + Repeat("abcdefghij", 30);
    const std::string longPath = "C:\\" + Repeat("a-folder-name-", 20) + "\\file.txt";
    const struct {
        const char* name;
        const char* file;  // in the output folder, with this text; or null
        std::string text;
        std::string path;      // when no file is written
        std::string expected;  // empty: the file's own path
    } cases[] = {
        {"Internet Shortcut with a 320-character URL", "long.url",
         "[InternetShortcut]\r\nURL=" + longUrl + "\r\n", "", longUrl},
        {"shortcut with BASEURL only", "base.url",
         "[DEFAULT]\r\nBASEURL=http://varnoke.test/base\r\n", "", "http://varnoke.test/base"},
        {"URL before BASEURL", "both.url",
         "[DEFAULT]\r\nBASEURL=http://varnoke.test/base\r\n[InternetShortcut]\r\n"
         "URL=http://varnoke.test/url\r\n",
         "", "http://varnoke.test/url"},
        {"a file that is no shortcut", "plain.txt", "just text\r\n", "", ""},
        {"a path of 300 characters", nullptr, "", longPath, longPath},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        if (c.file) {
            path = OutFileDos(c.file);
            ASSERT_TRUE(WriteFileText(path, c.text)) << c.name;
        }
        app_->SetText(IDC_ENCODED_BOX, "(upper before)");
        DropOnWindow(File(path), c.name);
        std::string expected = c.expected.empty() ? path : c.expected;
        EXPECT_EQ(app_->Text(IDC_ENCODED_BOX), expected) << c.name;
        EXPECT_EQ(app_->Text(IDC_PLAIN_BOX), expected) << c.name << ": decoded in SJIS";
    }
}

TEST_F(Drop, ARefusedDropChangesNothing) {
    DragData data;
    data.hasPrivate = true;
    DropOnWindow(data, "a format of no one's");
    EXPECT_EQ(result_.effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(app_->Text(IDC_ENCODED_BOX), "(upper before)");
    EXPECT_EQ(app_->Text(IDC_PLAIN_BOX), "(lower before)");
}

// A drop on the compact window restores the full size, keeping the top-right
// corner, and shows the decoded text.
TEST_F(Drop, ADropOnTheCompactWindowRestoresItsFullSize) {
    RECT full = app_->WindowRect();
    SendMessageA(app_->dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RECT compact = app_->WindowRect();
    ASSERT_LT(compact.right - compact.left, full.right - full.left) << "not compact";
    std::string error;
    SaveScreenshot("compact-window.png", &compact, &error);
    DropOnWindow(Text("%41+b"), "text on the compact window", CenterOf(compact));
    EXPECT_EQ(result_.result, DRAGDROP_S_DROP);
    RECT restored = app_->WindowRect();
    EXPECT_EQ(restored.right - restored.left, full.right - full.left);
    EXPECT_EQ(restored.bottom - restored.top, full.bottom - full.top);
    EXPECT_EQ(restored.right, full.right);
    EXPECT_EQ(restored.top, full.top);
    EXPECT_EQ(app_->Text(IDC_PLAIN_BOX), "A b");
    // Full again: the next maximize makes it compact, not full.
    SendMessageA(app_->dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(app_->WindowRect().right - app_->WindowRect().left, 4 * GetSystemMetrics(SM_CYSIZE));
    SendMessageA(app_->dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

}  // namespace
