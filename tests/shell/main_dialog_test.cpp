// The real main dialog, run in this process from its template with its own
// procedure: the highlight painting, the renamed system-menu item, the
// commands' adapters over the engine, Copy, and the failed-allocation box.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "drop_target.h"
#include "main_dialog.h"
#include "main_dialog_init.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "test_data_object.h"
#include "window_state.h"
#include "work_buffer.h"

namespace {

void Command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void SetToggle(int command, bool on) {
    SendMessageA(MainToolbar, TB_CHECKBUTTON, command, MAKELPARAM(on ? TRUE : FALSE, 0));
}

// The brush the dialog hands out for painting a radio button.
HBRUSH PaintBrushFor(HWND dialog, HWND control) {
    HDC dc = GetDC(control);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    ReleaseDC(control, dc);
    return brush;
}

TEST(MainDialogTest, DetectedEncodingsArePaintedHighlighted) {
    struct Case {
        const char* encoded;
        bool highlighted[4];  // SJIS, EUC, UTF8, UTF16
        std::string shown;
    };
    const Case cases[] = {
        {"%A4%A2", {true, true, false, false}, Ansi(u8"SJIS: ､｢\r\nEUC: あ\r\n")},
        {"%E3%81%82", {false, false, true, false}, Ansi(u8"あ")},
        {"%u3042abc", {false, false, false, true}, Ansi(u8"あabc")},
        {"%D0%AF", {true, true, true, false}, Ansi(u8"SJIS: ﾐｯ\r\nEUC: 亊\r\nUTF8: Я\r\n")},
        {"a+b%20c", {false, false, false, false}, "a b c"},  // only ASCII: the selection decides
    };
    RunMainDialog([&](HWND dialog) {
        HBRUSH highlight = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
        ASSERT_EQ(IsDlgButtonChecked(dialog, IDC_AUTO_CHECK), BST_CHECKED) << "Auto by default";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.encoded);
            SetDlgItemTextA(dialog, IDC_ENCODED_BOX, c.encoded);
            Command(dialog, IDC_DECODE_BUTTON);
            EXPECT_EQ(DialogItemText(dialog, IDC_PLAIN_BOX), c.shown);
            for (int i = 0; i < 4; ++i) {
                HWND radio = GetDlgItem(dialog, IDC_SJIS_RADIO + i);
                SCOPED_TRACE(i);
                if (c.highlighted[i]) {
                    EXPECT_EQ(PaintBrushFor(dialog, radio), highlight);
                } else {
                    EXPECT_NE(PaintBrushFor(dialog, radio), highlight);
                    HDC dc = GetDC(radio);
                    EXPECT_EQ(
                        MainDialogProc(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(radio)),
                        FALSE)
                        << "default colours";
                    ReleaseDC(radio, dc);
                }
            }
        }
        // Auto off: no highlight at all, the selected encoding decodes.
        CheckDlgButton(dialog, IDC_AUTO_CHECK, BST_UNCHECKED);
        CheckRadioButton(dialog, IDC_SJIS_RADIO, IDC_UTF16_RADIO, IDC_EUC_RADIO);
        SetDlgItemTextA(dialog, IDC_ENCODED_BOX, "%A4%A2");
        Command(dialog, IDC_DECODE_BUTTON);
        EXPECT_EQ(DialogItemText(dialog, IDC_PLAIN_BOX), Ansi(u8"あ"));
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(PaintBrushFor(dialog, GetDlgItem(dialog, IDC_SJIS_RADIO + i)), highlight)
                << i;
    });
}

// The lower box stops typing at 1000 characters, and insertions obey that
// limit too: several readings, appended piece by piece, must still arrive whole.
TEST(MainDialogTest, SeveralLongReadingsAreNotCutByTheTypingLimit) {
    std::string encoded, sjisReading, eucReading;
    for (int i = 0; i < 1000; ++i) {
        encoded += "%A4%A2";
        sjisReading += Ansi(u8"､｢");
        eucReading += Ansi(u8"あ");
    }
    RunMainDialog([&](HWND dialog) {
        HWND plainBox = GetDlgItem(dialog, IDC_PLAIN_BOX);
        const LRESULT typingLimit = SendMessageA(plainBox, EM_GETLIMITTEXT, 0, 0);
        SetDlgItemTextA(dialog, IDC_ENCODED_BOX, encoded.c_str());
        Command(dialog, IDC_DECODE_BUTTON);
        EXPECT_EQ(DialogItemText(dialog, IDC_PLAIN_BOX),
                  "SJIS: " + sjisReading + "\r\nEUC: " + eucReading + "\r\n");
        EXPECT_EQ(SendMessageA(plainBox, EM_GETLIMITTEXT, 0, 0), typingLimit)
            << "the typing limit is the program's again";
    });
}

TEST(MainDialogTest, MaximizeItemOfTheSystemMenuIsRenamed) {
    RunMainDialog([](HWND dialog) {
        char text[64] = {};
        GetMenuStringA(GetSystemMenu(dialog, FALSE), SC_MAXIMIZE, text, sizeof(text), MF_BYCOMMAND);
        EXPECT_EQ(std::string(text), Ansi(u8"サイズ切替"));
    });
}

// The Encode adapter: toolbar toggles and radio buttons as the command reads them.
TEST(MainDialogTest, EncodeReadsTogglesAndRadioButtons) {
    struct Case {
        const char* name;
        bool spc, ex1, ex2, upr;
        int checkedRadios[2];  // 0 for none
        std::string plain;
        std::string encoded;
    };
    const Case cases[] = {
        {"built-in toggles, UTF8",
         false,
         true,
         true,
         false,
         {IDC_UTF8_RADIO, 0},
         Ansi(u8"a b/c?d=e あ"),
         "a+b/c?d=e+%e3%81%82"},
        {"Spc and Upr on, Ex1 and Ex2 off",
         true,
         false,
         false,
         true,
         {IDC_SJIS_RADIO, 0},
         "a b/c:d&",
         "a%20b%2Fc%3Ad%26"},
        {"EUC", false, true, true, true, {IDC_EUC_RADIO, 0}, Ansi(u8"あｱ"), "%A4%A2%8E%B1"},
        {"UTF16", false, true, true, true, {IDC_UTF16_RADIO, 0}, Ansi(u8"あA　"), "%u3042A%u3000"},
        {"no radio checked: SJIS", false, true, true, true, {0, 0}, Ansi(u8"あ"), "%82%A0"},
        {"EUC and UTF16 both checked: UTF16",
         false,
         true,
         true,
         true,
         {IDC_EUC_RADIO, IDC_UTF16_RADIO},
         Ansi(u8"あ"),
         "%u3042"},
        {"trailing line breaks dropped",
         false,
         true,
         true,
         true,
         {IDC_SJIS_RADIO, 0},
         "\r\na\r\n",
         "%0D%0Aa"},
        {"only line breaks: empty", false, true, true, true, {IDC_SJIS_RADIO, 0}, "\r\n", ""},
    };
    RunMainDialog([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SetToggle(IDM_SPACE, c.spc);
            SetToggle(IDM_EX1, c.ex1);
            SetToggle(IDM_EX2, c.ex2);
            SetToggle(IDM_UPPER, c.upr);
            for (int id = IDC_SJIS_RADIO; id <= IDC_UTF16_RADIO; ++id)
                CheckDlgButton(dialog, id, BST_UNCHECKED);
            for (int id : c.checkedRadios)
                if (id)
                    CheckDlgButton(dialog, id, BST_CHECKED);
            SetDlgItemTextA(dialog, IDC_ENCODED_BOX, "old result");
            SetDlgItemTextA(dialog, IDC_PLAIN_BOX, c.plain.c_str());
            Command(dialog, IDC_ENCODE_BUTTON);
            EXPECT_EQ(DialogItemText(dialog, IDC_ENCODED_BOX), c.encoded);
            EXPECT_EQ(DialogItemText(dialog, IDC_PLAIN_BOX), c.plain) << "the plain box stays";
        }
    });
}

// Encode writes more than the box's typing limit, and Copy copies all of it.
TEST(MainDialogTest, CopyTakesTheWholeEncodedBox) {
    RunMainDialog([](HWND dialog) {
        CheckRadioButton(dialog, IDC_SJIS_RADIO, IDC_UTF16_RADIO, IDC_EUC_RADIO);
        SetDlgItemTextA(dialog, IDC_PLAIN_BOX, std::string(1000, '\xB1').c_str());  // ｱ
        Command(dialog, IDC_ENCODE_BUTTON);
        std::string encoded = DialogItemText(dialog, IDC_ENCODED_BOX);
        std::string expected;
        for (int i = 0; i < 1000; ++i)
            expected += "%8e%b1";
        EXPECT_EQ(encoded.size(), 6000u);
        EXPECT_TRUE(encoded == expected);

        ASSERT_TRUE(PutClipboardText("before"));
        Command(dialog, IDM_COPY);
        std::string copied;
        ASSERT_TRUE(GetClipboardText(&copied, nullptr));
        EXPECT_EQ(copied.size(), expected.size());
        EXPECT_TRUE(copied == expected);
    });
}

// A paste into either box puts the whole clipboard text in place of the
// selection, past the typing limit, and can be undone; the limit still stops
// typed characters afterwards.
TEST(MainDialogTest, PasteInsertsTheWholeClipboardTextPastTheTypingLimit) {
    struct Case {
        const char* name;
        int box;
        LRESULT typingLimit;
    };
    const Case cases[] = {
        {"upper box", IDC_ENCODED_BOX, 3000},
        {"lower box", IDC_PLAIN_BOX, 1000},
    };
    std::string pasted;
    for (int i = 0; pasted.size() < 5000; ++i)
        pasted += std::to_string(i) + (i % 10 == 9 ? "/" : ".");
    pasted.resize(4998);
    pasted += Ansi(u8"終");
    RunMainDialog([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HWND box = GetDlgItem(dialog, c.box);
            SetWindowTextA(box, "<selected>");
            SendMessageA(box, EM_SETSEL, 1, 9);
            ASSERT_TRUE(PutClipboardText(pasted));
            SendMessageA(box, WM_PASTE, 0, 0);
            const std::string expected = "<" + pasted + ">";
            EXPECT_EQ(TextOf(box).size(), expected.size());
            EXPECT_TRUE(TextOf(box) == expected);
            EXPECT_EQ(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), c.typingLimit);
            SendMessageA(box, WM_CHAR, 'q', 1);
            EXPECT_TRUE(TextOf(box) == expected) << "a typed character went past the limit";
            SendMessageA(box, WM_UNDO, 0, 0);
            EXPECT_EQ(TextOf(box), "<selected>");
        }
    });
}

// A multi-line edit box in a dialog would post WM_CLOSE on Escape; in either
// box Escape must leave the window open and the text in place.
TEST(MainDialogTest, EscapeInABoxDoesNotCloseTheWindow) {
    RunMainDialog([](HWND dialog) {
        for (int id : {IDC_ENCODED_BOX, IDC_PLAIN_BOX}) {
            SCOPED_TRACE(id);
            HWND box = GetDlgItem(dialog, id);
            SetWindowTextA(box, "kept");
            SetFocus(box);
            // As the dialog's message loop hands a key press over.
            MSG key = {box, WM_KEYDOWN, VK_ESCAPE, 0x00010001, GetTickCount(), {0, 0}};
            if (!IsDialogMessageA(dialog, &key))
                DispatchMessageA(&key);
            MSG pending;
            EXPECT_FALSE(PeekMessageA(&pending, dialog, WM_CLOSE, WM_CLOSE, PM_NOREMOVE))
                << "a close is on its way";
            Command(dialog, IDCANCEL);  // what the dialog manager makes of Escape elsewhere
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_EQ(TextOf(box), "kept");
        }
    });
}

// The start is finished once, whoever sends its message again: another
// program can send the window any message, and a box subclassed twice would
// call itself without end.
TEST(MainDialogTest, ItsStartIsFinishedOnceWhoeverSendsItsMessageAgain) {
    RunMainDialog([](HWND dialog) {
        HWND box = GetDlgItem(dialog, IDC_ENCODED_BOX);
        const HWND tooltip = ToolbarTooltip;
        SendMessageA(dialog, WM_FINISH_MAIN_DIALOG, 0, 0);
        EXPECT_NE(EncodedBoxPrevProc, &EncodedBoxKeyProc);
        EXPECT_EQ(ToolbarTooltip, tooltip) << "a second tooltip window";
        SetWindowTextA(box, "");
        SendMessageA(box, WM_CHAR, 'a', 1);
        EXPECT_EQ(TextOf(box), "a");
    });
}

void* FailingAllocate(size_t) {
    return nullptr;
}
void NoRelease(void*) {}

// The work area cannot be had: the error box, then the result box is empty
// and the input box is kept.
TEST(MainDialogTest, FailedWorkAreaShowsTheMessage) {
    struct Case {
        const char* name;
        int button;
        int inputBox;
        int resultBox;
    };
    const Case cases[] = {
        {"Encode", IDC_ENCODE_BUTTON, IDC_PLAIN_BOX, IDC_ENCODED_BOX},
        {"Decode", IDC_DECODE_BUTTON, IDC_ENCODED_BOX, IDC_PLAIN_BOX},
    };
    RunMainDialog([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SetDlgItemTextA(dialog, c.inputBox, "%41 input");
            SetDlgItemTextA(dialog, c.resultBox, "old result");
            std::string caption, texts;
            OwnedBoxWatcher watcher(dialog, [&](HWND box) {
                caption = TextOf(box);
                texts = StaticTexts(box);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            });
            WorkBufferAllocator previous = SetWorkBufferAllocator({FailingAllocate, NoRelease});
            Command(dialog, c.button);
            SetWorkBufferAllocator(previous);

            EXPECT_TRUE(watcher.seen());
            EXPECT_EQ(caption, "Varnoke");
            EXPECT_NE(texts.find(Ansi(u8"作業領域が確保できませんでした。　　")), std::string::npos)
                << texts;
            EXPECT_EQ(DialogItemText(dialog, c.resultBox), "");
            EXPECT_EQ(DialogItemText(dialog, c.inputBox), "%41 input");
        }
    });
}

// A drop on the compact window restores the full size, top-right corner
// fixed, and decodes the dropped text.
TEST(MainDialogTest, DropOnCompactWindowRestoresAndDecodes) {
    RunMainDialog([](HWND dialog) {
        RECT full;
        GetWindowRect(dialog, &full);
        SendMessageA(dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        RECT compact;
        GetWindowRect(dialog, &compact);
        EXPECT_EQ(compact.right - compact.left, CompactWidth);
        EXPECT_EQ(compact.right, full.right);

        IDropTarget* target = nullptr;
        ASSERT_EQ(CreateDropTarget(dialog, &target), S_OK);
        TestDataObject data;
        data.OfferText("%E3%81%82");
        DWORD effect = DROPEFFECT_COPY;
        target->DragEnter(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
        target->Drop(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
        target->Release();

        RECT restored;
        GetWindowRect(dialog, &restored);
        EXPECT_EQ(restored.right - restored.left, FullWidth);
        EXPECT_EQ(restored.bottom - restored.top, FullHeight);
        EXPECT_EQ(restored.right, full.right);
        EXPECT_EQ(restored.top, full.top);
        EXPECT_EQ(CompactMode, 0);
        EXPECT_EQ(DialogItemText(dialog, IDC_ENCODED_BOX), "%E3%81%82");
        EXPECT_EQ(DialogItemText(dialog, IDC_PLAIN_BOX), Ansi(u8"あ"));
    });
}

}  // namespace
