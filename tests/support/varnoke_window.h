// The one driver of the real varnoke.exe under test, from another process:
// it starts the program from a copy in a folder of its own (so that a
// settings file can lie beside it and none beside the build's exe counts),
// finds its dialog, and works its controls through the messages that a
// user's actions send. The window tests, the large-text tests, the CLI's
// comparison with the window and the footprint probe all drive it this way.
#pragma once

#include <windows.h>

#include <string>

#include "window_ids.h"

class VarnokeWindow {
public:
    VarnokeWindow() = default;
    // Ends the program: see SetEndWait.
    ~VarnokeWindow();
    VarnokeWindow(const VarnokeWindow&) = delete;
    VarnokeWindow& operator=(const VarnokeWindow&) = delete;

    // Before the start: the copy goes into a folder of this name (in the
    // system code page) inside its own new folder, rather than straight into
    // the new folder.
    void SetFolderName(const std::string& name) { folderName_ = name; }
    // Before the start: the dialog to wait for, when the program is not
    // varnoke.exe (whose dialog "Varnoke" counts as shown once its toolbar is
    // there, since it can be found while WM_INITDIALOG still runs).
    void SetDialog(const char* caption, bool withToolbar);
    // At the end, wait up to `ms` for the program to close and end it after
    // that, so that the next start meets a quiet server. Without it (0) a
    // program left running is asked to close and left to end meanwhile: its
    // OLE clean-up under Wine can take seconds. FinishEndedPrograms then waits.
    void SetEndWait(DWORD ms) { endWaitMs_ = ms; }

    // Starts a copy of `exe` (a Linux or Windows path); `settings`, when
    // given, becomes the text of the varnoke.ini beside it. Returns once the
    // dialog is shown and the program waits for input, or false with `error`
    // saying why.
    bool Start(const std::string& exe, const char* settings, std::string* error);
    // Start in steps: the copy made, the copy started and its dialog found
    // (what a start time measures), then the program settled to take input.
    bool Copy(const std::string& exe, const char* settings, std::string* error);
    bool Launch(std::string* error);
    bool WaitShown(std::string* error);
    void WaitReady() const;

    bool Running() const;
    HANDLE process() const { return info_.hProcess; }
    HWND dialog() const { return dialog_; }
    HWND toolbar() const { return toolbar_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // A box's text, of any length that Wine carries between processes (see
    // WindowTextOf).
    std::string Text(int id) const;
    size_t TextLength(int id) const;
    void SetText(int id, const std::string& text) const;
    // The box made as wide as a window may be: Wine's edit box wraps a long
    // line at a cost that grows with its square.
    void Widen(int id) const;

    bool Checked(int id) const;
    void SetCheck(int id, bool checked) const;
    // Checks exactly one charset radio button, as a click would leave them.
    void SelectCharset(int charset) const;
    // The charset radio buttons that are checked, as a bit set (bit i: RadioOf(i)).
    int CheckedCharsets() const;
    // A button pressed through its own click handling (BM_CLICK), synchronously.
    void Press(int id) const;

    // The command as its button or the toolbar sends it: sent, returning once
    // the program has handled it; or posted, for a command that opens a modal
    // box or that a test must not wait for.
    void SendCommand(int command) const;
    void PostCommand(int command) const;

    UINT ToolbarState(int command) const;
    bool ToolbarChecked(int command) const;
    void SetToolbarCheck(int command, bool checked) const;
    // The screen rectangle of a toolbar button, read through the program's
    // own memory (the toolbar's answer is a pointer).
    RECT ToolbarButtonRect(int command) const;

    RECT WindowRect() const;
    RECT ClientRectOnScreen() const;
    RECT ControlRect(int id) const;
    bool Topmost() const;

    // A visible top-level dialog of this process with the given caption, and
    // one other than the main dialog (a message box captioned like it).
    HWND FindDialog(const char* caption) const;
    HWND FindOtherDialog(const char* caption) const;
    HWND WaitForDialog(const char* caption, DWORD timeoutMs = 5000) const;

    // Waits for the process to end and gives its exit code.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);

    // The folder of the program's copy (Windows path).
    const std::string& folder() const { return folder_; }

private:
    void Stop();
    LPARAM SenderOf(int command) const;

    PROCESS_INFORMATION info_{};
    HWND dialog_ = nullptr;
    HWND toolbar_ = nullptr;
    const char* caption_ = "Varnoke";
    bool withToolbar_ = true;
    DWORD endWaitMs_ = 0;
    std::string folder_;
    std::string outerFolder_;  // the new folder around folder_, when it is named
    std::string folderName_;
    std::string copy_;
};

// Waits for the programs that the tests closed to end, and removes their
// folders; called once all the tests are done.
void FinishEndedPrograms();
