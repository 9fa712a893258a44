// The message-box kinds, the clipboard and opening a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell_services.h"
#include "shell_test_support.h"

namespace {

TEST(ShowMessageTest, KindSelectsButtonsAndIcon) {
    struct Case {
        uint32_t kind;
        UINT type;
    };
    // The values past 5 pin down the fallback: 6, 1000 and 0xFFFFFFFF must give the same OK box
    // with the hand icon as kind 0.
    const Case cases[] = {
        {0, MB_OK | MB_ICONHAND},           {1, MB_OK | MB_ICONEXCLAMATION},
        {2, MB_YESNO | MB_ICONQUESTION},    {3, MB_YESNOCANCEL | MB_ICONQUESTION},
        {4, MB_OK | MB_ICONASTERISK},       {5, MB_OK},
        {6, MB_OK | MB_ICONHAND},           {1000, MB_OK | MB_ICONHAND},
        {0xFFFFFFFFu, MB_OK | MB_ICONHAND},  // a negative kind, as unsigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxTypeForKind(c.kind), c.type) << "kind " << c.kind;
    }
}

TEST(CopyTextToClipboardTest, EmptyTextIsOneZeroByte) {
    ASSERT_TRUE(PutClipboardText("something before"));
    EXPECT_EQ(CopyTextToClipboard(""), 1);
    // Starts as something other than empty, so the check below passes only if the read really
    // replaced it. The size of 1 is the terminating zero alone.
    std::string text = "unread";
    SIZE_T size = 0;
    ASSERT_TRUE(GetClipboardText(&text, &size));
    EXPECT_EQ(text, "");
    EXPECT_EQ(size, 1u);
}

TEST(CopyTextToClipboardTest, LongTextArrivesWhole) {
    std::string longText;
    // Six characters a turn give 6000, and the double-byte ending would show a cut at the very
    // end. The size checked below also counts the terminating zero.
    for (int i = 0; i < 1000; ++i)
        longText += "%E3%81";
    longText += Ansi(u8"終わり");
    EXPECT_EQ(CopyTextToClipboard(longText.c_str()), 1);
    std::string text;
    SIZE_T size = 0;
    ASSERT_TRUE(GetClipboardText(&text, &size));
    EXPECT_EQ(text.size(), longText.size());
    EXPECT_TRUE(text == longText);
    EXPECT_EQ(size, longText.size() + 1);
}

// Another window holds the clipboard open: nothing changes and 0 tells it.
TEST(CopyTextToClipboardTest, ClipboardHeldByAnotherWindow) {
    ASSERT_TRUE(PutClipboardText("previous content"));
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Holder {
        HANDLE opened, release;
    } holder = {opened, release};
    // The holder runs on a second thread with its own window, and the two events put the copy
    // attempt between its open and its close.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* parameter) -> DWORD {
            auto* h = static_cast<Holder*>(parameter);
            HWND window = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, nullptr, nullptr);
            bool open = OpenClipboardWithRetry(window);
            // Signalled even if the open failed, so the test does not sit out its ten seconds; the
            // failure comes back as exit code 1.
            SetEvent(h->opened);
            WaitForSingleObject(h->release, 10000);
            if (open)
                CloseClipboard();
            DestroyWindow(window);
            return open ? 0 : 1;
        },
        &holder, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(opened, 10000), WAIT_OBJECT_0);

    EXPECT_EQ(CopyTextToClipboard("new content"), 0);

    // The holder must let go before the clipboard is read back, or the read could not open it.
    SetEvent(release);
    WaitForSingleObject(thread, 10000);
    DWORD holderResult = 1;
    GetExitCodeThread(thread, &holderResult);
    EXPECT_EQ(holderResult, 0u) << "the other window had the clipboard open";
    CloseHandle(thread);
    CloseHandle(opened);
    CloseHandle(release);

    std::string text;
    ASSERT_TRUE(GetClipboardText(&text, nullptr));
    EXPECT_EQ(text, "previous content");
}

TEST(ClipboardTextTest, TheWholeTextOrNone) {
    std::string longText(20000, 'a');
    longText += Ansi(u8"終わり");
    ASSERT_TRUE(PutClipboardText(longText));
    std::unique_ptr<char[]> text = ClipboardText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(std::string(text.get()) == longText);

    // Emptying removes every format, leaving no text at all rather than an empty one, and the
    // result must then be a null pointer.
    ASSERT_TRUE(OpenClipboardWithRetry(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(ClipboardText()) << "an empty clipboard holds no text";
}

TEST(OpenDocumentTest, FileThatNothingOpensGivesZero) {
    TempFolder folder;
    // The file exists, so the 0 comes from its extension, for which no program is expected to be
    // registered.
    std::string file = folder.Write("data.varnoke-no-such-kind", "x");
    EXPECT_EQ(OpenDocument(file.c_str(), nullptr), 0);
}

}  // namespace
