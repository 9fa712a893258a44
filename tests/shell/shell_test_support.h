// Helpers of the in-process tests of the Windows program: texts in the system
// code page, temporary files, and running the real main dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ansi_text.h"
#include "clipboard_text.h"

// A control's whole text.
std::string TextOf(HWND window);
std::string DialogItemText(HWND dialog, int id);

// A fresh folder under the temporary folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file in the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& content);

private:
    std::string path_;
};

// Runs the real "MAINDLG" with MainDialogProc and calls `script` once the
// dialog is up; the dialog is closed (WM_CLOSE) when the script returns.
void RunMainDialog(const std::function<void(HWND dialog)>& script);

// Calls `onBox` with a message box or dialog that `owner` owns, from a timer,
// while the caller is blocked in a modal loop; gives up after `timeoutMs`.
class OwnedBoxWatcher {
public:
    OwnedBoxWatcher(HWND owner, const std::function<void(HWND box)>& onBox, UINT timeoutMs = 10000);
    ~OwnedBoxWatcher();
    OwnedBoxWatcher(const OwnedBoxWatcher&) = delete;
    OwnedBoxWatcher& operator=(const OwnedBoxWatcher&) = delete;

    bool seen() const;
};

// The texts of the static controls of a box, joined by "|".
std::string StaticTexts(HWND box);
