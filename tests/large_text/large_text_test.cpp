// Large texts through the real varnoke.exe under Wine, set into its boxes as a
// paste would: Decode and Encode take the whole text, or report that their
// work area could not be had; either way the program keeps running and the
// input box keeps every byte.
//   large_text_tests VARNOKE_EXE DECODE_KILOBYTES ENCODE_KILOBYTES [gtest flags]
// Decode gets the escaped form of a text of DECODE_KILOBYTES / 2.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "first_difference.h"
#include "process_dialog.h"
#include "test_texts.h"
#include "varnoke_window.h"

namespace {

std::string programPath;
size_t decodeBytes = 0;
size_t encodeBytes = 0;

// "作業領域が確保できませんでした。　　" in code page 932.
const char kWorkAreaFailed[] =
    "\x8d\xec\x8b\xc6\x97\xcc\x88\xe6\x82\xaa\x8a\x6d\x95\xdb\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42\x81\x40\x81\x40";

// What a command ended with: the program's error box, if one came up, is
// read and answered by a watcher while the sending thread waits.
struct CommandEnd {
    bool boxShown = false;
    std::string boxText;
    double seconds = 0;
};

CommandEnd RunCommand(const VarnokeWindow& app, int command) {
    CommandEnd end;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            HWND box = app.FindOtherDialog("Varnoke");
            if (box) {
                end.boxShown = true;
                end.boxText = DialogStaticText(box);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    const DWORD start = GetTickCount();
    app.SendCommand(command);
    end.seconds = (GetTickCount() - start) / 1000.0;
    done = true;
    watcher.join();
    return end;
}

void SelectSjisWithoutDetection(const VarnokeWindow& app) {
    app.Press(IDC_SJIS_RADIO);
    app.SetCheck(IDC_AUTO_CHECK, false);
}

// Either the whole result or the error box with the result box empty.
void ExpectWholeResultOrReport(const CommandEnd& end, const std::string& result,
                               const std::string& expected, const char* step) {
    if (end.boxShown) {
        EXPECT_EQ(end.boxText, kWorkAreaFailed) << step << ": an unexpected message";
        EXPECT_TRUE(result.empty()) << step << ": a result beside the error box";
        return;
    }
    EXPECT_EQ(result.size(), expected.size()) << step << ": result length";
    const size_t at = FirstDifference(result, expected);
    EXPECT_EQ(at, expected.size())
        << step << ": the result parts from the expected text at byte " << at << " of "
        << expected.size() << ": \"" << result.substr(at, 12) << "\" where \""
        << expected.substr(at, 12) << "\" was expected";
}

TEST(LargeText, DecodeTakesTheWholeEscapedText) {
    const std::string plain = JapaneseLines(decodeBytes / 2);
    const std::string escaped = EscapedLines(plain);
    VarnokeWindow app;
    app.SetEndWait(10000);
    std::string error;
    ASSERT_TRUE(app.Start(programPath, nullptr, &error)) << error;
    SelectSjisWithoutDetection(app);
    app.SetText(IDC_ENCODED_BOX, escaped);
    ASSERT_EQ(app.TextLength(IDC_ENCODED_BOX), escaped.size())
        << "the escaped text was not set whole";

    const CommandEnd end = RunCommand(app, IDC_DECODE_BUTTON);
    std::printf("Decode of %zu escaped characters to %zu bytes: %.1f s%s\n", escaped.size(),
                plain.size(), end.seconds, end.boxShown ? " (work area refused)" : "");
    ASSERT_TRUE(app.Running()) << "the program ended during Decode";
    ExpectWholeResultOrReport(end, app.Text(IDC_PLAIN_BOX), plain, "Decode");
    EXPECT_TRUE(app.Text(IDC_ENCODED_BOX) == escaped) << "Decode changed its input";
}

// The escaped result is one line; the box is widened first, because Wine's
// edit control wraps a long line at a cost that grows with its square.
TEST(LargeText, EncodeTakesTheWholeText) {
    const std::string plain = JapaneseLines(encodeBytes);
    const std::string expected = EncodedAsSjis(plain);
    VarnokeWindow app;
    app.SetEndWait(10000);
    std::string error;
    ASSERT_TRUE(app.Start(programPath, nullptr, &error)) << error;
    SelectSjisWithoutDetection(app);
    app.Widen(IDC_ENCODED_BOX);
    app.SetText(IDC_PLAIN_BOX, plain);
    ASSERT_EQ(app.TextLength(IDC_PLAIN_BOX), plain.size()) << "the text was not set whole";

    const CommandEnd end = RunCommand(app, IDC_ENCODE_BUTTON);
    std::printf("Encode of %zu bytes to %zu characters: %.1f s%s\n", plain.size(), expected.size(),
                end.seconds, end.boxShown ? " (work area refused)" : "");
    ASSERT_TRUE(app.Running()) << "the program ended during Encode";
    ExpectWholeResultOrReport(end, app.Text(IDC_ENCODED_BOX), expected, "Encode");
    EXPECT_TRUE(app.Text(IDC_PLAIN_BOX) == plain) << "Encode changed its input";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s VARNOKE_EXE DECODE_KILOBYTES ENCODE_KILOBYTES\n", argv[0]);
        return 2;
    }
    programPath = argv[1];
    decodeBytes = std::strtoul(argv[2], nullptr, 10) << 10;
    encodeBytes = std::strtoul(argv[3], nullptr, 10) << 10;
    return RUN_ALL_TESTS();
}
