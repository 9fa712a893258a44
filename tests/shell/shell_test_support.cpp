/*
 * Runs the main dialog modally inside the test process and gives the tests ways to read windows,
 * write temporary files and answer message boxes. RunMainDialog stores the script's address and
 * blocks; the dialog posts itself a message while it is built, runs the script when that arrives,
 * then asks itself to close. If the script is blocked in a modal box, a timer served by that box's
 * own loop finds the box and passes it to the watcher's callback. Script and watch each sit in one
 * global pointer, so neither may be nested.
 */
#include "shell_test_support.h"

#include <shellapi.h>

#include <vector>

#include "main_dialog.h"
#include "program_copy.h"
#include "resource_ids.h"

std::string TextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(length + 1, '\0');
    int copied = GetWindowTextA(window, &text[0], length + 1);
    // The reported length can be larger than the text, so the count really copied sets the size,
    // which also drops the terminating zero.
    text.resize(copied);
    return text;
}

std::string DialogItemText(HWND dialog, int id) {
    return TextOf(GetDlgItem(dialog, id));
}

TempFolder::TempFolder() : path_(NewTempFolder("varnoke-shell")) {}

TempFolder::~TempFolder() {
    std::string from = path_ + '\0';  // the operation wants a double-zero list
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Without this a confirmation or error box could hold up the tests.
    operation.fFlags = FOF_NO_UI;
    SHFileOperationA(&operation);
}

std::string TempFolder::Write(const std::string& name, const std::string& content) {
    std::string file = path_ + "\\" + name;
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(handle);
    return file;
}

namespace {

constexpr UINT kRunScriptMessage = WM_APP + 1;
const std::function<void(HWND)>* CurrentScript;

// The real dialog procedure, with one message of the test's own that runs the
// script once the dialog has been built and its message loop runs.
INT_PTR CALLBACK ScriptedMainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunScriptMessage) {
        // The dialog shows itself once its queue is idle; the script wants it now.
        ShowWindow(dialog, SW_SHOWNORMAL);
        (*CurrentScript)(dialog);
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        return TRUE;
    }
    INT_PTR result = MainDialogProc(dialog, message, wParam, lParam);
    // Posted, not sent: it waits in the queue until WM_INITDIALOG has returned and the dialog's
    // loop picks it up.
    if (message == WM_INITDIALOG)
        PostMessageA(dialog, kRunScriptMessage, 0, 0);
    return result;
}

struct Watch {
    HWND owner;
    std::function<void(HWND)> onBox;
    DWORD deadline;
    bool seen;
    UINT_PTR timer;
};
Watch* CurrentWatch;

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// A box that is not the one expected must not leave the test waiting forever.
BOOL CALLBACK CloseStrayDialog(HWND window, LPARAM lParam) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    // #32770 is the system's class for dialogs, message boxes included. The watched owner is a
    // dialog too, so it has to be left out by its handle.
    if (lstrcmpA(className, "#32770") == 0 && window != reinterpret_cast<HWND>(lParam) &&
        IsWindowVisible(window))
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM lParam) {
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(lParam);
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpA(className, "#32770") == 0 && GetWindow(window, GW_OWNER) == search->owner &&
        IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK WatchTimer(HWND, UINT, UINT_PTR, DWORD) {
    Watch* watch = CurrentWatch;
    if (!watch || watch->seen)
        return;
    OwnedSearch search = {watch->owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        // Set before the callback, which may itself run messages: a further tick would otherwise
        // find the same box and call back twice.
        watch->seen = true;
        watch->onBox(search.found);
    } else if (GetTickCount() > watch->deadline) {
        EnumThreadWindows(GetCurrentThreadId(), CloseStrayDialog,
                          reinterpret_cast<LPARAM>(watch->owner));
        // Past the deadline the watch gives up, and the zeroed id tells the destructor that no
        // timer is left to kill.
        KillTimer(nullptr, watch->timer);
        watch->timer = 0;
    }
}

BOOL CALLBACK CollectStatic(HWND window, LPARAM lParam) {
    std::string* texts = reinterpret_cast<std::string*>(lParam);
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0) {
        std::string text = TextOf(window);
        // Statics without text add nothing; two texts "a" and "b" become "a|b".
        if (!text.empty()) {
            if (!texts->empty())
                *texts += "|";
            *texts += text;
        }
    }
    return TRUE;
}

}  // namespace

void RunMainDialog(const std::function<void(HWND)>& script) {
    CurrentScript = &script;
    DialogBoxParamA(GetModuleHandleA(nullptr), MAIN_DIALOG_TEMPLATE, nullptr,
                    ScriptedMainDialogProc, 0);
    CurrentScript = nullptr;
}

OwnedBoxWatcher::OwnedBoxWatcher(HWND owner, const std::function<void(HWND)>& onBox,
                                 UINT timeoutMs) {
    CurrentWatch = new Watch{owner, onBox, GetTickCount() + timeoutMs, false, 0};
    // With no window given, the 0 passed as id is ignored and the real one is the return value.
    // Each tick, about every 50 ms, reaches WatchTimer through whichever message loop this thread
    // is running.
    CurrentWatch->timer = SetTimer(nullptr, 0, 50, WatchTimer);
}

OwnedBoxWatcher::~OwnedBoxWatcher() {
    if (CurrentWatch->timer)
        KillTimer(nullptr, CurrentWatch->timer);
    delete CurrentWatch;
    CurrentWatch = nullptr;
}

bool OwnedBoxWatcher::seen() const {
    return CurrentWatch->seen;
}

std::string StaticTexts(HWND box) {
    std::string texts;
    EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}
