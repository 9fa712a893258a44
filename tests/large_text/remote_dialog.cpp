/*
 * Starts a copy of the program in a new folder and works its main dialog from outside with window
 * messages. Start has to succeed first, since it sets the dialog in which the other methods look
 * up controls. SendMessageA waits for the receiving window, so each call returns after the program
 * has dealt with it, and Windows carries the WM_SETTEXT and WM_GETTEXT strings between the
 * processes.
 */
#include "remote_dialog.h"

#include "process_dialog.h"
#include "program_copy.h"

#include <commctrl.h>

RemoteDialog::~RemoteDialog() {
    // The program ends before its folder goes, as Windows does not delete the file of a running
    // program.
    EndProgram(&info_, dialog_, 10000);
    if (!copy_.empty())
        RemoveProgramFolder(folder_, copy_);
}

bool RemoteDialog::Start(const std::string& exe, std::string* error) {
    copy_ = CopyIntoNewFolder(exe, "varnoke-large", "varnoke.exe", &folder_);
    if (copy_.empty()) {
        *error = "cannot copy " + exe + " into " + folder_;
        return false;
    }
    if (!StartProgram(copy_, folder_, &info_)) {
        *error = "CreateProcess failed for " + copy_;
        return false;
    }
    for (int tries = 0; tries < 3000; ++tries) {
        if (!Running()) {
            *error = "the program ended before showing its window";
            return false;
        }
        HWND found = FindProcessDialog(info_.dwProcessId, "Varnoke");
        // dialog_ is set only when the toolbar is there too, so commands do not reach a half-built
        // window.
        if (found && FindWindowExA(found, nullptr, TOOLBARCLASSNAMEA, nullptr)) {
            dialog_ = found;
            return true;
        }
        Sleep(10);
    }
    *error = "no visible dialog \"Varnoke\" with a toolbar";
    return false;
}

bool RemoteDialog::Running() const {
    // A wait of 0 ms only asks: WAIT_TIMEOUT means the process has not ended. Before a start the
    // handle is null and the answer is false.
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

void RemoteDialog::SetText(int id, const std::string& text) const {
    SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

size_t RemoteDialog::TextLength(int id) const {
    LRESULT length = SendMessageA(Control(id), WM_GETTEXTLENGTH, 0, 0);
    return length > 0 ? static_cast<size_t>(length) : 0;
}

std::string RemoteDialog::Text(int id) const {
    // The length may count double-byte characters twice, never too few bytes.
    std::string text(TextLength(id) + 1, '\0');
    LRESULT copied =
        SendMessageA(Control(id), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    // The returned count leaves out the closing zero, so this cuts the zero and unused bytes.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void RemoteDialog::Command(int id) const {
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(id)));
}

void RemoteDialog::Widen(int id) const {
    RECT rect{};
    GetClientRect(Control(id), &rect);
    SetWindowPos(Control(id), nullptr, 0, 0, 32000, rect.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

HWND RemoteDialog::FindOtherDialog(const char* caption) const {
    return FindProcessDialog(info_.dwProcessId, caption, dialog_);
}

std::string DialogStaticText(HWND box) {
    // A message box's text is its static control, id 0xFFFF.
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

std::string WindowsPathOf(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return path;
    std::string dos = "Z:" + path;
    // "/tmp/a.exe" becomes "Z:\tmp\a.exe".
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    return dos;
}
