// One running varnoke.exe under test, driven from this process through its
// window: started from a copy of the program in a folder of its own (so that a
// settings file can lie beside it), found by its process, ended at the end.
#pragma once

#include <windows.h>

#include <string>

class VarnokeApp {
public:
    VarnokeApp() = default;
    ~VarnokeApp();
    VarnokeApp(const VarnokeApp&) = delete;
    VarnokeApp& operator=(const VarnokeApp&) = delete;

    // Starts the program; `settings`, when given, becomes the text of the
    // varnoke.ini beside it. Returns once the dialog is visible with its
    // toolbar, or false with `error` saying why.
    bool Start(const char* settings, std::string* error);
    // The next start copies the program into a folder of this name (in the
    // system code page) inside its own new folder, rather than straight into
    // the new folder.
    void SetFolderName(const std::string& name) { folderName_ = name; }
    // Start in two halves, so that several programs can start at once.
    bool Launch(const char* settings, std::string* error);
    bool WaitShown(std::string* error);

    bool Running() const;
    HANDLE process() const { return info_.hProcess; }
    HWND dialog() const { return dialog_; }
    HWND toolbar() const { return toolbar_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const;
    bool Checked(int id) const;
    void SetCheck(int id, bool checked) const;
    // Checks exactly one charset radio button, as a click would leave them.
    void SelectCharset(int charset) const;
    // The charset radio buttons that are checked, as a bit set (bit i: 2016 + i).
    int CheckedCharsets() const;
    // A button pressed through its own click handling (BM_CLICK), synchronously.
    void Press(int id) const;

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

    // A visible top-level dialog of this process with the given caption.
    HWND FindDialog(const char* caption) const;
    HWND WaitForDialog(const char* caption, DWORD timeoutMs = 5000) const;

    // Waits for the process to end and gives its exit code.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode);

    // The folder of the program's copy (Windows path).
    const std::string& folder() const { return folder_; }

private:
    void Stop();

    PROCESS_INFORMATION info_{};
    HWND dialog_ = nullptr;
    HWND toolbar_ = nullptr;
    std::string folder_;
    std::string outerFolder_;  // the new folder around folder_, when it is named
    std::string folderName_;
    bool exited_ = false;
};

// Waits for the programs that the tests closed to end, and removes their
// folders; called once all the tests are done.
void FinishEndedPrograms();

// Makes the window the foreground window and gives `control` the keyboard
// focus with its selection at the start, as a click into it would.
bool FocusControl(HWND window, HWND control);
