// Huge texts through the real main dialog, run in this process from its
// template (as tests/shell does): a dropped log of escaped addresses is
// decoded, a log of plain lines is encoded, and either comes back whole or
// the work-area message is shown with the input kept. In one process Wine's
// limit on messages between processes (about 1 MB) does not apply.
//   huge_text_tests DECODE_BYTES ENCODE_BYTES [gtest flags]
// DECODE_BYTES: the escaped text dropped; ENCODE_BYTES: the plain text set.
// Each step's time is printed, and where a command's time went: the boxes'
// text messages, and the rest (the engine).
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert.h"
#include "drop_target.h"
#include "first_difference.h"
#include "log_lines.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "step_timing.h"
#include "test_data_object.h"
#include "work_buffer.h"

namespace {

size_t decodeBytes = 0;
size_t encodeBytes = 0;

// "作業領域が確保できませんでした。　　" in code page 932.
const char kWorkAreaFailed[] =
    "\x8d\xec\x8b\xc6\x97\xcc\x88\xe6\x82\xaa\x8a\x6d\x95\xdb\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42\x81\x40\x81\x40";

// The error box, if a command shows one: read, then answered.
struct MessageSeen {
    bool shown = false;
    std::string caption;
    std::string texts;
};

class MessageWatch {
public:
    explicit MessageWatch(HWND dialog)
        : watcher_(
              dialog,
              [this](HWND box) {
                  seen_.caption = TextOf(box);
                  seen_.texts = StaticTexts(box);
                  PostMessageA(box, WM_COMMAND, IDOK, 0);
              },
              3600 * 1000) {}
    MessageSeen seen() {
        seen_.shown = watcher_.seen();
        return seen_;
    }

private:
    MessageSeen seen_;
    OwnedBoxWatcher watcher_;
};

// The whole text, compared whole; the first difference is named.
void ExpectWhole(const std::string& shown, const std::string& expected, const char* what) {
    EXPECT_EQ(shown.size(), expected.size()) << what << ": length";
    const size_t at = FirstDifference(shown, expected);
    EXPECT_EQ(at, expected.size())
        << what << ": differs first at byte " << at << " of " << expected.size() << ": \""
        << Around(shown, at) << "\" where \"" << Around(expected, at) << "\" was expected";
}

// The work-area message instead of a result: the result box stays empty.
void ExpectRefusal(const MessageSeen& seen, const std::string& result) {
    std::printf("  the work area was refused\n");
    EXPECT_EQ(seen.caption, "Varnoke");
    EXPECT_NE(seen.texts.find(kWorkAreaFailed), std::string::npos) << seen.texts;
    EXPECT_EQ(result.size(), 0u) << "a result beside the message";
}

// The engine's part of each command, run here on the same text without the
// boxes, to tell its time from the boxes'.
class LengthDisplay final : public ReadingDisplay {
public:
    bool Replace(const char*, size_t shown) override {
        length = shown;
        return true;
    }
    bool Append(const char*, size_t shown) override {
        length += shown;
        return true;
    }
    size_t length = 0;
};

struct LengthReadings final : ReadingComposer {
    explicit LengthReadings(LengthDisplay& display) : ReadingComposer(display, "\r\n") {}
};

void ReportEngineDecode(const std::string& escaped) {
    Stopwatch engine;
    LengthDisplay display;
    LengthReadings readings(display);
    if (Decode(escaped.c_str(), escaped.size(), {true, kCharsetUtf8, TextForm::kCodePage},
               readings) != ConvertStatus::kDone)
        return;
    Report("the engine alone, same text (detect, decode)", display.length, engine.Seconds());
}

void ReportEngineEncode(const std::string& plain) {
    struct Length final : EncodeSink {
        bool Take(const char*, size_t encoded) override {
            length = encoded;
            return true;
        }
        size_t length = 0;
    } result;
    Stopwatch engine;
    if (Encode(
            plain.c_str(), plain.size(),
            {kCharsetSjis, EscapeOptionsFromToggles(false, true, true, false), TextForm::kCodePage},
            result) != ConvertStatus::kDone)
        return;
    Report("the engine alone, same text", result.length, engine.Seconds());
}

LRESULT LimitOf(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, EM_GETLIMITTEXT, 0, 0);
}

// A log of addresses with UTF-8 escapes, as a user drags it from an editor
// onto the window: the drop sets the upper box and decodes at once (Auto, as
// a fresh start has it, finds UTF-8). The boxes keep the sizes of the window.
TEST(HugeText, DroppedEscapedLogIsDecodedWhole) {
    const LogText log = Utf8EscapedLog(decodeBytes);
    std::printf("Decode: %zu bytes of escaped lines, %zu bytes of plain text\n", log.escaped.size(),
                log.plain.size());
    TestDataObject data;
    data.OfferText(log.escaped);

    RunMainDialog([&](HWND dialog) {
        // The program limits what a user types; a drop and a result must not be cut there.
        const LRESULT encodedLimit = LimitOf(dialog, IDC_ENCODED_BOX);
        const LRESULT plainLimit = LimitOf(dialog, IDC_PLAIN_BOX);
        ASSERT_LT(static_cast<size_t>(encodedLimit), log.escaped.size());
        ASSERT_LT(static_cast<size_t>(plainLimit), log.plain.size());
        ASSERT_EQ(IsDlgButtonChecked(dialog, IDC_AUTO_CHECK), BST_CHECKED);

        IDropTarget* target = nullptr;
        ASSERT_EQ(CreateDropTarget(dialog, &target), S_OK);
        MessageWatch watch(dialog);
        DWORD effect = DROPEFFECT_COPY;
        target->DragEnter(&data, MK_LBUTTON, POINTL{20, 20}, &effect);
        effect = DROPEFFECT_COPY;
        double boxSeconds = 0;
        Stopwatch dropping;
        {
            BoxMessageClock clock(dialog);
            EXPECT_EQ(target->Drop(&data, MK_LBUTTON, POINTL{20, 20}, &effect), S_OK);
            const double seconds = dropping.Seconds();
            Report("drop: the upper box set, then Decode", log.escaped.size(), seconds);
            boxSeconds = clock.ReportAndSum();
            Report("  the rest (engine, drop, commands)", 0, seconds - boxSeconds);
        }
        target->Release();
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
        const MessageSeen seen = watch.seen();

        const std::string shown = DialogItemText(dialog, IDC_PLAIN_BOX);
        const std::string input = DialogItemText(dialog, IDC_ENCODED_BOX);
        if (seen.shown)
            ExpectRefusal(seen, shown);
        else
            ExpectWhole(shown, log.plain, "the decoded text");
        ExpectWhole(input, log.escaped, "the dropped text kept in the upper box");
        EXPECT_EQ(LimitOf(dialog, IDC_ENCODED_BOX), encodedLimit);
        EXPECT_EQ(LimitOf(dialog, IDC_PLAIN_BOX), plainLimit);
        ReportEngineDecode(log.escaped);
    });
}

// A log of plain lines encoded with Shift_JIS. The result is one line (the
// line breaks are escaped too), and Wine's edit box wraps one line at a cost
// that grows with the square of its length: 64 KiB of plain text take 18 s
// at the box's width, 128 KiB 73 s, 50 MB would take years. So the upper box
// is replaced, in the same place and with the same id, by one that does not
// wrap (ES_AUTOHSCROLL); everything else, the lower box with its 50 MB in
// lines included, is the program's own.
TEST(HugeText, PlainLogIsEncodedWhole) {
    const std::string plain = PlainLog(encodeBytes);
    const std::string expected = SjisEscaped(plain);
    std::printf("Encode: %zu bytes of plain lines, %zu bytes of escapes (one line)\n", plain.size(),
                expected.size());

    RunMainDialog([&](HWND dialog) {
        const LRESULT plainLimit = LimitOf(dialog, IDC_PLAIN_BOX);
        ASSERT_LT(static_cast<size_t>(plainLimit), plain.size());
        CheckRadioButton(dialog, IDC_SJIS_RADIO, IDC_UTF16_RADIO, IDC_SJIS_RADIO);

        HWND upper = GetDlgItem(dialog, IDC_ENCODED_BOX);
        RECT rect{};
        GetWindowRect(upper, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const LONG style = GetWindowLongA(upper, GWL_STYLE) | ES_AUTOHSCROLL | WS_HSCROLL;
        DestroyWindow(upper);
        upper = CreateWindowExA(0, "EDIT", "", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ENCODED_BOX)),
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(upper, nullptr);
        // The program's own limit on the box it made, on this one too.
        SendMessageA(upper, EM_LIMITTEXT, 3000, 0);

        Stopwatch setting;
        SetDlgItemTextA(dialog, IDC_PLAIN_BOX, plain.c_str());
        Report("setting the lower box", plain.size(), setting.Seconds());

        MessageWatch watch(dialog);
        Stopwatch encoding;
        {
            BoxMessageClock clock(dialog);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ENCODE_BUTTON, 0), 0);
            const double seconds = encoding.Seconds();
            Report("Encode", plain.size(), seconds);
            const double boxSeconds = clock.ReportAndSum();
            Report("  the rest (engine, command)", 0, seconds - boxSeconds);
        }
        const MessageSeen seen = watch.seen();

        const std::string shown = DialogItemText(dialog, IDC_ENCODED_BOX);
        const std::string input = DialogItemText(dialog, IDC_PLAIN_BOX);
        if (seen.shown)
            ExpectRefusal(seen, shown);
        else
            ExpectWhole(shown, expected, "the encoded text");
        ExpectWhole(input, plain, "the text kept in the lower box");
        EXPECT_EQ(LimitOf(dialog, IDC_PLAIN_BOX), plainLimit);
        ReportEngineEncode(plain);
    });
}

}  // namespace

int main(int argc, char** argv) {
    OleInitialize(nullptr);
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DECODE_BYTES ENCODE_BYTES\n", argv[0]);
        return 2;
    }
    decodeBytes = std::strtoull(argv[1], nullptr, 10);
    encodeBytes = std::strtoull(argv[2], nullptr, 10);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
