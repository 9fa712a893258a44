// varnoke.exe started from a copy in a folder of its own and driven through
// its window from this process.
#pragma once

#include <windows.h>

#include <string>

class RemoteDialog {
public:
    RemoteDialog() = default;
    ~RemoteDialog();
    RemoteDialog(const RemoteDialog&) = delete;
    RemoteDialog& operator=(const RemoteDialog&) = delete;

    // Returns once the dialog "Varnoke" is visible with its toolbar.
    bool Start(const std::string& exe, std::string* error);
    bool Running() const;

    HWND Control(int id) const { return GetDlgItem(dialog_, id); }
    void SetText(int id, const std::string& text) const;
    std::string Text(int id) const;
    size_t TextLength(int id) const;
    // A button's command, sent: returns once the program has handled it.
    void Command(int id) const;
    // The box made as wide as a window may be.
    void Widen(int id) const;
    // A visible dialog of the program other than its main one.
    HWND FindOtherDialog(const char* caption) const;

private:
    PROCESS_INFORMATION info_{};
    HWND dialog_ = nullptr;
    std::string folder_;
    std::string copy_;
};

// The text of a message box (its static control).
std::string DialogStaticText(HWND box);

// A Linux path as Wine's Z: drive shows it; a Windows path as it is.
std::string WindowsPathOf(const std::string& path);
