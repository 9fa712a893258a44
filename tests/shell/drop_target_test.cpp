// The drop target with a data object of the test's own: which drags it
// accepts with which effect, what a drop puts into the encoded box, that it
// reports every taken drop with command 1021, and its reference count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_probe.h"
#include "drop_target.h"
#include "resource_ids.h"
#include "shell_test_support.h"
#include "test_data_object.h"

namespace {

// The main dialog as the drop target sees it: a window with the encoded box
// that records the commands sent to it (wParam: the id, notification code 0).
class DropOwner {
public:
    // The class is registered once per process, because a second registration under the same name
    // would fail. The window's owner pointer is stored after creation, so the messages sent during
    // it find null there.
    DropOwner() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = Procedure;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = "VarnokeTestDropOwner";
            RegisterClassA(&windowClass);
            registered = true;
        }
        window_ = CreateWindowExA(0, "VarnokeTestDropOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                  200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Created after the pointer is stored. For a child window the menu argument holds the
        // control id, by which GetDlgItem can find the box.
        box_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 200,
                               50, window_, reinterpret_cast<HMENU>(IDC_ENCODED_BOX),
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~DropOwner() { DestroyWindow(window_); }

    HWND window() const { return window_; }
    std::string boxText() const { return TextOf(box_); }
    void SetBoxText(const std::string& text) { SetWindowTextA(box_, text.c_str()); }
    const std::vector<WPARAM>& commands() const { return commands_; }

private:
    // Static, as a window procedure has no object; it gets the owner from the window's user data.
    // The whole wParam is kept, so a notification code other than 0 would show in the high word.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* owner = reinterpret_cast<DropOwner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Commands, not the box's own notifications (which carry its handle).
        if (message == WM_COMMAND && lParam == 0 && owner)
            owner->commands_.push_back(wParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_;
    HWND box_;
    std::vector<WPARAM> commands_;
};

// The caller gets the reference made at creation and has to release it. EXPECT is used because
// ASSERT returns without a value and does not compile here.
IDropTarget* NewDropTarget(HWND owner) {
    IDropTarget* target = nullptr;
    EXPECT_EQ(CreateDropTarget(owner, &target), S_OK);
    return target;
}

const POINTL kPoint = {10, 10};

// Bit flags: kBoth is kText | kFiles, 1 + 2 = 3. kUnterminatedText is 4 and shares no bit with
// them, so tests of the kText bit pass it by.
enum Offer { kNothing = 0, kText = 1, kFiles = 2, kBoth = 3, kUnterminatedText = 4 };

// The object is made with new and the caller deletes it; kUnterminatedText would offer nothing
// here.
TestDataObject* MakeData(Offer offer) {
    auto* data = new TestDataObject;
    if (offer & kText)
        data->OfferText("%41");
    if (offer & kFiles)
        data->OfferFiles({"C:\\nowhere\\file.txt"});
    return data;
}

// Each row gives the keys and the effects the source allows, then what the target should answer.
// Shift shows a move if the source allows one, but a drop with a known format is answered with a
// copy; a source told of a move would usually delete its original.
TEST(DropTargetTest, EffectWhileDraggingAndOnDrop) {
    struct Case {
        const char* name;
        Offer offer;
        DWORD keyState;
        DWORD allowed;
        DWORD whileDragging;
        DWORD onDrop;
    };
    const DWORD copyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const Case cases[] = {
        {"text, no keys", kText, MK_LBUTTON, copyMove, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"files, no keys", kFiles, MK_LBUTTON, copyMove, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"Shift over a source that can move", kText, MK_LBUTTON | MK_SHIFT, copyMove,
         DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"Shift over a copy-only source", kText, MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY,
         DROPEFFECT_COPY},
        {"move-only source without Shift", kText, MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_COPY,
         DROPEFFECT_COPY},
        {"Control is not looked at", kFiles, MK_CONTROL, copyMove, DROPEFFECT_COPY,
         DROPEFFECT_COPY},
        {"neither format", kNothing, MK_LBUTTON, copyMove, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropOwner owner;
        IDropTarget* target = NewDropTarget(owner.window());
        TestDataObject* data = MakeData(c.offer);

        // The effect goes in as what the source allows and comes out as the target's choice, so it
        // is set again before each call.
        DWORD effect = c.allowed;
        EXPECT_EQ(target->DragEnter(data, c.keyState, kPoint, &effect), S_OK);
        EXPECT_EQ(effect, c.whileDragging) << "DragEnter";
        effect = c.allowed;
        EXPECT_EQ(target->DragOver(c.keyState, kPoint, &effect), S_OK);
        EXPECT_EQ(effect, c.whileDragging) << "DragOver";
        effect = c.allowed;
        EXPECT_EQ(target->Drop(data, c.keyState, kPoint, &effect), S_OK);
        EXPECT_EQ(effect, c.onDrop) << "Drop";
        // A count above 1 would mean the target still holds the object, and the delete below would
        // leave it with a dangling pointer.
        EXPECT_EQ(data->references(), 1u) << "the data object is borrowed, not kept";

        target->Release();
        delete data;
    }
}

TEST(DropTargetTest, LeavingRefusesNothingAndKeepsTheBoxes) {
    DropOwner owner;
    owner.SetBoxText("before");
    IDropTarget* target = NewDropTarget(owner.window());
    TestDataObject data;
    data.OfferText("%41");
    DWORD effect = DROPEFFECT_COPY;
    target->DragEnter(&data, 0, kPoint, &effect);
    EXPECT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(owner.boxText(), "before");
    EXPECT_TRUE(owner.commands().empty());
    EXPECT_EQ(data.getDataCalls(), 0) << "only a drop takes the data";
    target->Release();
}

// What a drop puts into the encoded box; every taken drop sends 1021 once.
TEST(DropTargetTest, DropPutsTextAddressOrPathIntoTheEncodedBox) {
    TempFolder folder;
    // 21 + 280 = 301 characters, more than MAX_PATH (260), so a buffer of that size would cut it.
    const std::string longUrl = "https://example.test/" + std::string(280, 'a');
    const std::string urlShortcut =
        folder.Write("page.url", "[InternetShortcut]\r\nURL=https://example.test/page\r\n");
    // BASEURL comes first in the file and its name ends in URL, so taking the first key, or
    // searching for "URL=" as plain text, would give the wrong address.
    const std::string bothKeys =
        folder.Write("both.url",
                     "[DEFAULT]\r\nBASEURL=https://example.test/base\r\n[InternetShortcut]\r\n"
                     "URL=https://example.test/url\r\n");
    const std::string baseOnly =
        folder.Write("base.url", "[DEFAULT]\r\nBASEURL=https://example.test/base\r\n");
    // The PNG signature, followed by a section that reads as an ini file but has neither key.
    const std::string neither = folder.Write("picture.png", "\x89PNG\r\n\x1a\n[x]\r\ny=1\r\n");
    // Both keys are there without a value, which has to count as not found.
    const std::string emptyUrl =
        folder.Write("empty.url", "[InternetShortcut]\r\nURL=\r\n[DEFAULT]\r\nBASEURL=\r\n");
    const std::string longShortcut =
        folder.Write("long.url", "[InternetShortcut]\r\nURL=" + longUrl + "\r\n");
    // 306 characters follow the folder's own path. Nothing is written at this path, so no key can
    // be read from it and the path itself is expected.
    const std::string longPath =
        folder.path() + "\\" + std::string(150, 'd') + "\\" + std::string(150, 'f') + ".txt";
    const std::string japanese = Ansi(u8"日本語のテキスト %E3%81%82");

    struct Case {
        const char* name;
        Offer offer;
        std::string text;
        std::vector<std::string> files;
        std::string expected;
    };
    // Where two sources compete, each would give a different result: the text differs from the
    // shortcut's address, and the two files of the list name different addresses, so a wrong pick
    // shows.
    const Case cases[] = {
        {"text", kText, "%E3%81%82", {}, "%E3%81%82"},
        {"text in the system code page", kText, japanese, {}, japanese},
        {"empty text empties the box", kText, "", {}, ""},
        {"a long text arrives whole", kText, std::string(5000, 'z'), {}, std::string(5000, 'z')},
        {"a text block without its zero byte: the block's bytes",
         kUnterminatedText,
         "%E3%81%82%E3%81%82",
         {},
         "%E3%81%82%E3%81%82"},
        {"both formats: the text wins", kBoth, "from text", {urlShortcut}, "from text"},
        {"shortcut: URL", kFiles, "", {urlShortcut}, "https://example.test/page"},
        {"shortcut with both keys: URL first", kFiles, "", {bothKeys}, "https://example.test/url"},
        {"shortcut with only BASEURL", kFiles, "", {baseOnly}, "https://example.test/base"},
        {"file with neither key: its path", kFiles, "", {neither}, neither},
        {"shortcut with empty values: its path", kFiles, "", {emptyUrl}, emptyUrl},
        {"a folder: its path", kFiles, "", {folder.path()}, folder.path()},
        {"several files: only the first",
         kFiles,
         "",
         {baseOnly, urlShortcut},
         "https://example.test/base"},
        {"a 300-character address arrives whole", kFiles, "", {longShortcut}, longUrl},
        {"a long path arrives whole", kFiles, "", {longPath}, longPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropOwner owner;
        // Text that no case expects, so that a drop that writes nothing fails, the empty text
        // included.
        owner.SetBoxText("previous text");
        IDropTarget* target = NewDropTarget(owner.window());
        TestDataObject data;
        if (c.offer & kText)
            data.OfferText(c.text);
        if (c.offer & kFiles)
            data.OfferFiles(c.files);
        // Tested with ==, not as a bit. The block has no closing zero, so the target has to stop
        // at its size.
        if (c.offer == kUnterminatedText)
            data.OfferUnterminatedText(c.text);

        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(&data, MK_LBUTTON, kPoint, &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(target->Drop(&data, MK_LBUTTON, kPoint, &effect), S_OK);

        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
        const std::string shown = owner.boxText();
        EXPECT_EQ(shown.size(), c.expected.size());
        // EXPECT_EQ prints both strings when they differ; from 400 characters on a plain
        // comparison keeps the output short, and the size check above still gives both lengths.
        if (shown.size() < 400)
            EXPECT_EQ(shown, c.expected);
        else
            EXPECT_TRUE(shown == c.expected) << "long texts differ";
        ASSERT_EQ(owner.commands().size(), 1u);
        EXPECT_EQ(owner.commands()[0], static_cast<WPARAM>(IDM_DROP));
        target->Release();
    }
}

// A drop that is refused changes nothing and reports nothing.
TEST(DropTargetTest, RefusedDropLeavesTheBoxAndSendsNoCommand) {
    struct Case {
        const char* name;
        bool offerFiles;
        std::vector<std::string> files;
    };
    // With an empty list the file format is offered, so the missing name comes to light when the
    // drop reads the data.
    const Case cases[] = {
        {"neither format", false, {}},
        {"an empty file list", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropOwner owner;
        owner.SetBoxText("kept");
        IDropTarget* target = NewDropTarget(owner.window());
        TestDataObject data;
        if (c.offerFiles)
            data.OfferFiles(c.files);
        DWORD effect = DROPEFFECT_COPY;
        target->DragEnter(&data, MK_LBUTTON, kPoint, &effect);
        effect = DROPEFFECT_COPY;
        EXPECT_EQ(target->Drop(&data, MK_LBUTTON, kPoint, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(owner.boxText(), "kept");
        EXPECT_TRUE(owner.commands().empty());
        target->Release();
    }
}

TEST(DropTargetTest, InterfacesAndReferenceCount) {
    DropOwner owner;
    IDropTarget* target = NewDropTarget(owner.window());
    ASSERT_NE(target, nullptr);
    WatchDeletion(target);

    IUnknown* unknown = nullptr;
    EXPECT_EQ(target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(target)) << "one object, one address";
    // Not null to begin with, so the check below shows that the failed query cleared it, as COM
    // requires.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(target->QueryInterface(IID_IDataObject, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    // The count runs 3, 2, 1, 0. Releasing through unknown lowers the same count, and the object
    // must survive until the last step.
    EXPECT_EQ(target->AddRef(), 3u) << "creation's 1, QueryInterface's 1, this one";
    EXPECT_EQ(target->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_FALSE(WatchedObjectDeleted());
    EXPECT_EQ(target->Release(), 0u);
    EXPECT_TRUE(WatchedObjectDeleted()) << "the last Release deletes the object";
}

// The program's own sequence: create, register, give the creator's reference
// back, and revoke at close; the revoke lets the object go.
TEST(DropTargetTest, RegistrationHoldsTheObjectUntilRevoked) {
    DropOwner owner;
    IDropTarget* target = NewDropTarget(owner.window());
    WatchDeletion(target);
    ASSERT_EQ(RegisterDragDrop(owner.window(), target), S_OK);
    EXPECT_EQ(target->Release(), 1u) << "the registration holds its own reference";
    EXPECT_FALSE(WatchedObjectDeleted());
    // Revoked while the window still exists; owner destroys it at the end of the test.
    EXPECT_EQ(RevokeDragDrop(owner.window()), S_OK);
    EXPECT_TRUE(WatchedObjectDeleted());
}

TEST(DropTargetTest, CreationWithoutMemoryReportsIt) {
    DropOwner owner;
    // A value other than null, so that the check at the end shows CreateDropTarget wrote null
    // itself.
    IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
    // Armed right before the call, because the next nothrow allocation anywhere in the program
    // uses it up. It works as long as CreateDropTarget allocates with new (std::nothrow).
    FailNextNothrowAllocation();
    EXPECT_EQ(CreateDropTarget(owner.window(), &target), E_OUTOFMEMORY);
    EXPECT_EQ(target, nullptr);
}

}  // namespace
