/*
 * Starts a copy of the program in a new folder, finds its dialog and toolbar, and drives them from
 * the test process with window messages. Launch fills the folder names and info_, then WaitShown
 * fills dialog_ and toolbar_, the handles that the methods reading or changing the window send to,
 * so these need a successful start first. Stop hands the process and its folders to the list
 * endingPrograms, which is swept without waiting at each Stop and with a wait in
 * FinishEndedPrograms. FocusControl stands apart: it takes bare window handles and remembers by
 * itself which windows have passed its keyboard check.
 */
#include "varnoke_app.h"

#include "process_dialog.h"
#include "program_copy.h"

#include <commctrl.h>

#include <set>
#include <vector>

#include "gui_paths.h"
#include "gui_wait.h"
#include "remote_block.h"
#include "user_input.h"

namespace {

// The first start in a new Wine prefix takes a few seconds more.
constexpr DWORD kStartTimeoutMs = 30000;

bool WriteFileText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure too, so a cut settings file never reaches the program.
    return ok && written == text.size();
}

}  // namespace

VarnokeApp::~VarnokeApp() {
    Stop();
}

bool VarnokeApp::Start(const char* settings, std::string* error) {
    return Launch(settings, error) && WaitShown(error);
}

// The order matters: folder, program copy, settings file, and only then the process, so the
// settings are in place before the program runs. A failure on the way starts no process but may
// leave folder_ set, and Stop then removes what was made.
bool VarnokeApp::Launch(const char* settings, std::string* error) {
    std::string exe;
    if (folderName_.empty()) {
        exe = CopyIntoNewFolder(Paths().varnokeExe, "varnoke-gui", "varnoke.exe", &folder_);
    } else {
        // With a folder name the copy lies at outer\name\varnoke.exe. The outer folder must exist
        // first, because CreateDirectoryA makes only the last level of a path.
        outerFolder_ = NewTempFolder("varnoke-gui");
        folder_ = outerFolder_ + "\\" + folderName_;
        exe = folder_ + "\\varnoke.exe";
        if (!CreateDirectoryA(folder_.c_str(), nullptr) ||
            !CopyFileA(Paths().varnokeExe.c_str(), exe.c_str(), FALSE))
            exe.clear();
    }
    if (exe.empty()) {
        *error = "cannot copy " + Paths().varnokeExe + " into " + folder_;
        return false;
    }
    // Null writes no file at all; an empty string writes an empty one.
    if (settings && !WriteFileText(folder_ + "\\varnoke.ini", settings)) {
        *error = "cannot write the settings file in " + folder_;
        return false;
    }
    if (!StartProgram(exe, folder_, &info_)) {
        *error = "CreateProcess failed for " + exe;
        return false;
    }
    return true;
}

bool VarnokeApp::WaitShown(std::string* error) {
    bool shown = WaitUntil(
        [this] {
            // An ended process stops the wait at once instead of after 30 seconds. The wait then
            // reports true, and toolbar_ being null tells this case from success.
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0)
                return true;
            dialog_ = FindDialog("Varnoke");
            toolbar_ =
                dialog_ ? FindWindowExA(dialog_, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
            return toolbar_ != nullptr;
        },
        kStartTimeoutMs);
    if (!shown || !toolbar_) {
        *error = Running() ? "no visible dialog \"Varnoke\" with a toolbar"
                           : "the program ended before showing its window";
        return false;
    }
    // The window can be found before the program waits for input and before
    // it is the foreground window; a click that comes sooner can be lost.
    WaitForInputIdle(info_.hProcess, kStartTimeoutMs);
    // The result is ignored: a window that stays in the background for 2 seconds does not fail the
    // start.
    WaitUntil([this] { return GetForegroundWindow() == dialog_; }, 2000);
    return true;
}

// The handle is null before Launch and after Stop, which counts as not running. The zero timeout
// makes this a poll.
bool VarnokeApp::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::string VarnokeApp::Text(int id) const {
    HWND control = Control(id);
    LRESULT length = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    // Length 3 gives a buffer of 8 bytes. It is then cut to the count that WM_GETTEXT returned,
    // which leaves out the terminating null.
    std::string text(static_cast<size_t>(length) * 2 + 2, '\0');
    LRESULT copied =
        SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

void VarnokeApp::SetText(int id, const std::string& text) const {
    SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool VarnokeApp::Checked(int id) const {
    return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void VarnokeApp::SetCheck(int id, bool checked) const {
    SendMessageA(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// BM_SETCHECK does not clear the other radio buttons of a group, so each of the four is set.
// Charset 1 checks 2017 and unchecks 2016, 2018 and 2019.
void VarnokeApp::SelectCharset(int charset) const {
    for (int i = 0; i < 4; ++i)
        SetCheck(2016 + i, i == charset);
}

// With 2016 and 2018 checked the result is 1 | 4 = 5, so a second checked button shows up instead
// of being hidden by the first.
int VarnokeApp::CheckedCharsets() const {
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (Checked(2016 + i))
            mask |= 1 << i;
    return mask;
}

void VarnokeApp::Press(int id) const {
    SendMessageA(Control(id), BM_CLICK, 0, 0);
}

UINT VarnokeApp::ToolbarState(int command) const {
    return static_cast<UINT>(SendMessageA(toolbar_, TB_GETSTATE, command, 0));
}

bool VarnokeApp::ToolbarChecked(int command) const {
    return (ToolbarState(command) & TBSTATE_CHECKED) != 0;
}

// Changes the button's state only. TB_CHECKBUTTON sends the dialog no command, so a caller that
// wants the effect of a click must send that as well.
void VarnokeApp::SetToolbarCheck(int command, bool checked) const {
    SendMessageA(toolbar_, TB_CHECKBUTTON, command, MAKELPARAM(checked ? TRUE : FALSE, 0));
}

RECT VarnokeApp::ToolbarButtonRect(int command) const {
    RECT rect{};
    // TB_GETITEMRECT wants a position, not a command number, and the gap between the buttons takes
    // a position too, so the toolbar is asked for the index.
    LRESULT index = SendMessageA(toolbar_, TB_COMMANDTOINDEX, command, 0);
    RemoteBlock block(info_.hProcess, sizeof rect);
    if (index < 0 || !block.ok())
        return rect;
    // The toolbar writes the rectangle in its own process and in its own client coordinates. It is
    // therefore read back from the block and mapped to the screen as two points.
    if (SendMessageA(toolbar_, TB_GETITEMRECT, index, block.At()) &&
        block.Read(0, &rect, sizeof rect))
        MapWindowPoints(toolbar_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT VarnokeApp::WindowRect() const {
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    return rect;
}

RECT VarnokeApp::ClientRectOnScreen() const {
    RECT rect{};
    GetClientRect(dialog_, &rect);
    MapWindowPoints(dialog_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT VarnokeApp::ControlRect(int id) const {
    RECT rect{};
    GetWindowRect(Control(id), &rect);
    return rect;
}

bool VarnokeApp::Topmost() const {
    return (GetWindowLongPtrA(dialog_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

HWND VarnokeApp::FindDialog(const char* caption) const {
    return FindProcessDialog(info_.dwProcessId, caption);
}

HWND VarnokeApp::WaitForDialog(const char* caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindDialog(caption)) != nullptr; }, timeoutMs);
    return found;
}

// On false, exitCode is left untouched. The process handle stays open after the end, which is what
// lets the code be read; Stop hands it on later.
bool VarnokeApp::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!info_.hProcess)
        return false;
    if (!WaitUntil([this] { return !Running(); }, timeoutMs))
        return false;
    exited_ = true;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    *exitCode = code;
    return true;
}

// A program whose window is closed can take a few seconds more to end (its
// OLE clean-up under Wine): the tests go on meanwhile, and its folder goes
// when it has ended, at the latest when all the tests are done.
struct EndingProgram {
    // Owned by the entry: CollectEndedPrograms closes it once the process has ended.
    HANDLE process;
    std::string folder;
    std::string outerFolder;  // "" when the copy's folder is the new folder itself
};

// The inner folder goes first, because RemoveDirectoryA removes only an empty folder.
void RemoveFolders(const std::string& folder, const std::string& outerFolder) {
    RemoveProgramFolder(folder, folder + "\\varnoke.exe");
    if (!outerFolder.empty())
        RemoveDirectoryA(outerFolder.c_str());
}

std::vector<EndingProgram> endingPrograms;

// The wait applies to each entry, not to the whole list: three programs that do not end, at 10000
// ms each, take 30 seconds. Those still running stay in the list for the next sweep.
void CollectEndedPrograms(DWORD waitMs) {
    for (auto it = endingPrograms.begin(); it != endingPrograms.end();) {
        if (WaitForSingleObject(it->process, waitMs) == WAIT_TIMEOUT) {
            ++it;
            continue;
        }
        CloseHandle(it->process);
        RemoveFolders(it->folder, it->outerFolder);
        it = endingPrograms.erase(it);
    }
}

void FinishEndedPrograms() {
    CollectEndedPrograms(10000);
}

// Does nothing for an object that was never started, so the destructor can call it in any state.
void VarnokeApp::Stop() {
    if (info_.hProcess) {
        if (Running() && dialog_ && IsWindow(dialog_))
            PostMessageA(dialog_, WM_CLOSE, 0, 0);
        // A closed window is enough to go on, even if the process is still ending. Only one whose
        // window is still there after 3 seconds is terminated, with code 1.
        if (!WaitUntil([this] { return !Running() || !IsWindow(dialog_); }, 3000))
            TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        // The handle now belongs to the list, so it is not closed here. Clearing info_ keeps a
        // second Stop from adding it again.
        endingPrograms.push_back(EndingProgram{info_.hProcess, folder_, outerFolder_});
        info_ = PROCESS_INFORMATION{};
    } else if (!folder_.empty()) {
        RemoveFolders(folder_, outerFolder_);
    }
    folder_.clear();
    outerFolder_.clear();
    CollectEndedPrograms(0);
}

namespace {

std::string EditText(HWND edit) {
    char text[64] = "";
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Wine takes the key state afresh from the X display when a window of its
// gains the X focus, which can happen after the first keys have been sent and
// so lose a held Shift or Ctrl. Shift+Q typed into an edit box of the window
// comes out as "Q" once that has happened.
bool SettleKeyState(HWND window) {
    HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
    if (!edit)
        return true;
    // The check below overwrites the box, so its text is kept and put back, whether the check
    // succeeds or not.
    LRESULT length = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
    std::string saved(static_cast<size_t>(length) * 2 + 2, '\0');
    saved.resize(static_cast<size_t>(
        SendMessageA(edit, WM_GETTEXT, saved.size(), reinterpret_cast<LPARAM>(&saved[0]))));
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    bool settled = WaitUntil(
        [&] {
            // Emptied in each round, so that a "q" typed without Shift in one round cannot spoil
            // the next.
            SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            HoldKeysUntil(
                {VK_SHIFT, 'Q'}, [&] { return !EditText(edit).empty(); }, 1000);
            return EditText(edit) == "Q";
        },
        10000);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    return settled;
}

}  // namespace

bool FocusControl(HWND window, HWND control) {
    static std::set<HWND> settled;
    // Must be read before SetForegroundWindow, which would hide the change. A window that comes to
    // the front again is checked again, even if it passed before.
    bool changed = GetForegroundWindow() != window;
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return GetForegroundWindow() == window; }))
        return false;
    // The check moves the focus to an edit box, so it has to come before the focus goes to the
    // wanted control.
    if ((changed || settled.count(window) == 0) && !SettleKeyState(window))
        return false;
    settled.insert(window);
    // Sent, not posted: when it returns, the dialog has moved the focus and
    // selected an edit box's whole text, which is then undone.
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus belongs to the program's thread, and GetFocus would see only the test's own, so
    // that thread is asked.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ||
        info.hwndFocus != control)
        return false;
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Edit") == 0)
        SendMessageA(control, EM_SETSEL, 0, 0);
    return true;
}
