/*
 * Runs one program under test from another process: copies it into a temporary folder, starts it,
 * finds its dialog and works it through window messages. Start takes Copy, Launch, WaitShown and
 * WaitReady in that order, as each uses what an earlier one stored: the copy's path, the process,
 * the dialog handle. Stop either ends the program and removes its folders at once, or hands its
 * process handle and folders to a list shared by all VarnokeWindow objects. Later Stops sweep that
 * list without waiting; FinishEndedPrograms sweeps it with a wait.
 */
#include "varnoke_window.h"

#include <commctrl.h>

#include <vector>

#include "process_dialog.h"
#include "program_copy.h"
#include "remote_block.h"
#include "window_wait.h"
#include "windows_paths.h"

namespace {

// The first start in a new Wine prefix takes a few seconds more.
constexpr DWORD kStartTimeoutMs = 30000;

// The file name of a Windows path.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    // Either separator counts: "C:\build/varnoke.exe" gives "varnoke.exe", and a bare name comes
    // back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A program whose window is closed can take a few seconds more to end (its
// OLE clean-up under Wine): the tests go on meanwhile, and its folder goes
// when it has ended, at the latest when all the tests are done.
struct EndingProgram {
    HANDLE process;
    std::string folder;
    std::string copy;
    std::string outerFolder;  // "" when the copy's folder is the new folder itself
};

// Each entry owns its process handle until CollectEndedPrograms closes it. No lock guards the
// list, so windows must be stopped from one thread.
std::vector<EndingProgram> endingPrograms;

void RemoveFolders(const std::string& folder, const std::string& copy,
                   const std::string& outerFolder) {
    RemoveProgramFolder(folder, copy);
    // The outer folder goes last, because RemoveDirectoryA removes only an empty directory.
    if (!outerFolder.empty())
        RemoveDirectoryA(outerFolder.c_str());
}

void CollectEndedPrograms(DWORD waitMs) {
    for (auto it = endingPrograms.begin(); it != endingPrograms.end();) {
        // The wait applies to each program in turn: with 10000 ms and three still running, the
        // sweep can take 30 seconds. Only a timeout keeps an entry; any other answer, a failed
        // wait included, drops it.
        if (WaitForSingleObject(it->process, waitMs) == WAIT_TIMEOUT) {
            ++it;
            continue;
        }
        CloseHandle(it->process);
        RemoveFolders(it->folder, it->copy, it->outerFolder);
        it = endingPrograms.erase(it);
    }
}

}  // namespace

void FinishEndedPrograms() {
    CollectEndedPrograms(10000);
}

VarnokeWindow::~VarnokeWindow() {
    Stop();
}

void VarnokeWindow::SetDialog(const char* caption, bool withToolbar) {
    caption_ = caption;
    withToolbar_ = withToolbar;
}

bool VarnokeWindow::Start(const std::string& exe, const char* settings, std::string* error) {
    // The first step that fails leaves its reason in `error` and skips the rest. A process already
    // launched stays in info_ for Stop to deal with.
    if (!Copy(exe, settings, error) || !Launch(error) || !WaitShown(error))
        return false;
    WaitReady();
    return true;
}

bool VarnokeWindow::Copy(const std::string& exe, const char* settings, std::string* error) {
    const std::string program = WindowsPathOf(exe);
    const std::string name = FileNameOf(program);
    // With the folder name "a b" the copy becomes <new folder>\a b\varnoke.exe and outerFolder_
    // holds the new folder. Without a name, folder_ is the new folder itself and outerFolder_
    // stays empty, which tells RemoveFolders that there is one level only.
    if (folderName_.empty()) {
        copy_ = CopyIntoNewFolder(program, "varnoke-window", name.c_str(), &folder_);
    } else {
        outerFolder_ = NewTempFolder("varnoke-window");
        folder_ = outerFolder_ + "\\" + folderName_;
        copy_ = folder_ + "\\" + name;
        if (!CreateDirectoryA(folder_.c_str(), nullptr) ||
            !CopyFileA(program.c_str(), copy_.c_str(), FALSE))
            copy_.clear();
    }
    // An empty copy_ is the sign of failure that both branches share.
    if (copy_.empty()) {
        *error = "cannot copy " + program + " into " + folder_;
        return false;
    }
    if (settings && !WriteFileText(folder_ + "\\varnoke.ini", settings)) {
        *error = "cannot write the settings file in " + folder_;
        return false;
    }
    return true;
}

bool VarnokeWindow::Launch(std::string* error) {
    if (!StartProgram(copy_, folder_, &info_)) {
        *error = "CreateProcess failed for " + copy_;
        return false;
    }
    return true;
}

bool VarnokeWindow::WaitShown(std::string* error) {
    // A millisecond between looks: a probe that only yields keeps a processor
    // and the server busy, and so slows the very start it waits for.
    bool shown = WaitUntil(
        [this] {
            // An ended process also stops the wait, so that a crash at the start does not cost the
            // whole time limit. The Running() check after the wait tells this case from a window
            // that was found.
            if (WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0)
                return true;
            dialog_ = FindDialog(caption_);
            if (!withToolbar_)
                return dialog_ != nullptr;
            toolbar_ =
                dialog_ ? FindWindowExA(dialog_, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
            return toolbar_ != nullptr;
        },
        kStartTimeoutMs, 1);
    if (shown && Running())
        return true;
    dialog_ = nullptr;
    toolbar_ = nullptr;
    *error = !Running()     ? "the program ended before showing its window"
             : withToolbar_ ? std::string("no visible dialog \"") + caption_ + "\" with a toolbar"
                            : std::string("no visible dialog \"") + caption_ + "\"";
    return false;
}

void VarnokeWindow::WaitReady() const {
    // The window can be found before the program waits for input and before
    // it is the foreground window; a click that comes sooner can be lost.
    WaitForInputIdle(info_.hProcess, kStartTimeoutMs);
    // The result is ignored on purpose: a dialog that does not come to the foreground within two
    // seconds does not fail the start.
    WaitUntil([this] { return GetForegroundWindow() == dialog_; }, 2000);
}

bool VarnokeWindow::Running() const {
    // The zero timeout makes this a look, not a wait. Before Launch and after Stop the handle is
    // null and the answer is false.
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

size_t VarnokeWindow::TextLength(int id) const {
    LRESULT length = SendMessageA(Control(id), WM_GETTEXTLENGTH, 0, 0);
    // A negative answer would become a huge size_t in the cast, so it counts as 0.
    return length > 0 ? static_cast<size_t>(length) : 0;
}

std::string VarnokeWindow::Text(int id) const {
    return WindowTextOf(Control(id));
}

void VarnokeWindow::SetText(int id, const std::string& text) const {
    SetWindowTextOf(Control(id), text);
}

void VarnokeWindow::Widen(int id) const {
    RECT rect{};
    GetClientRect(Control(id), &rect);
    // A client rectangle starts at 0, so rect.bottom is its height; SWP_NOMOVE makes the two zeros
    // for the position count for nothing.
    SetWindowPos(Control(id), nullptr, 0, 0, 32000, rect.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

bool VarnokeWindow::Checked(int id) const {
    return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void VarnokeWindow::SetCheck(int id, bool checked) const {
    // BM_SETCHECK changes the mark without sending the dialog a BN_CLICKED; use Press where the
    // program must react.
    SendMessageA(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void VarnokeWindow::SelectCharset(int charset) const {
    // BM_SETCHECK does not clear the other buttons of a radio group, so each is set here: for
    // kUtf8 (2), buttons 0, 1 and 3 are cleared.
    for (int i = 0; i < kCharsetCount; ++i)
        SetCheck(RadioOf(i), i == charset);
}

int VarnokeWindow::CheckedCharsets() const {
    // SJIS and UTF8 both checked give 1 | 4 = 5, so a test can see a group with two marks or, as
    // 0, with none.
    int mask = 0;
    for (int i = 0; i < kCharsetCount; ++i)
        if (Checked(RadioOf(i)))
            mask |= 1 << i;
    return mask;
}

void VarnokeWindow::Press(int id) const {
    SendMessageA(Control(id), BM_CLICK, 0, 0);
}

// A button's command comes with the button's handle; a toolbar command, with
// the toolbar's.
LPARAM VarnokeWindow::SenderOf(int command) const {
    HWND button = Control(command);
    return reinterpret_cast<LPARAM>(button ? button : toolbar_);
}

void VarnokeWindow::SendCommand(int command) const {
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), SenderOf(command));
}

void VarnokeWindow::PostCommand(int command) const {
    PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), SenderOf(command));
}

UINT VarnokeWindow::ToolbarState(int command) const {
    return static_cast<UINT>(SendMessageA(toolbar_, TB_GETSTATE, command, 0));
}

bool VarnokeWindow::ToolbarChecked(int command) const {
    return (ToolbarState(command) & TBSTATE_CHECKED) != 0;
}

void VarnokeWindow::SetToolbarCheck(int command, bool checked) const {
    SendMessageA(toolbar_, TB_CHECKBUTTON, command, MAKELPARAM(checked ? TRUE : FALSE, 0));
}

RECT VarnokeWindow::ToolbarButtonRect(int command) const {
    RECT rect{};
    // TB_GETITEMRECT wants a button's position, not its command, and the index is negative when
    // the toolbar has no such button; the caller then gets an all-zero rectangle.
    LRESULT index = SendMessageA(toolbar_, TB_COMMANDTOINDEX, command, 0);
    // Windows does not carry the data of messages from WM_USER up between processes, so the
    // toolbar must be given an address in its own process to write to.
    RemoteBlock block(info_.hProcess, sizeof rect);
    if (index < 0 || !block.ok())
        return rect;
    if (SendMessageA(toolbar_, TB_GETITEMRECT, index, block.At()) &&
        block.Read(0, &rect, sizeof rect))
        MapWindowPoints(toolbar_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT VarnokeWindow::WindowRect() const {
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    return rect;
}

RECT VarnokeWindow::ClientRectOnScreen() const {
    RECT rect{};
    GetClientRect(dialog_, &rect);
    // The RECT is passed as two points, its top left and bottom right corners; the null target
    // window means screen coordinates.
    MapWindowPoints(dialog_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT VarnokeWindow::ControlRect(int id) const {
    RECT rect{};
    GetWindowRect(Control(id), &rect);
    return rect;
}

bool VarnokeWindow::Topmost() const {
    return (GetWindowLongPtrA(dialog_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

HWND VarnokeWindow::FindDialog(const char* caption) const {
    return FindProcessDialog(info_.dwProcessId, caption);
}

HWND VarnokeWindow::FindOtherDialog(const char* caption) const {
    return FindProcessDialog(info_.dwProcessId, caption, dialog_);
}

HWND VarnokeWindow::WaitForDialog(const char* caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    // Each look overwrites `found`, so it is null after a timeout.
    WaitUntil([&] { return (found = FindDialog(caption)) != nullptr; }, timeoutMs);
    return found;
}

bool VarnokeWindow::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    // Running() is also false without a process, so without this test a program never started
    // would pass for one that has ended.
    if (!info_.hProcess)
        return false;
    if (!WaitUntil([this] { return !Running(); }, timeoutMs))
        return false;
    // The code is read only after the end, since a running process reports STILL_ACTIVE. The
    // handle stays open for Stop.
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    *exitCode = code;
    return true;
}

void VarnokeWindow::Stop() {
    if (info_.hProcess && endWaitMs_ > 0) {
        EndProgram(&info_, dialog_, endWaitMs_);
        RemoveFolders(folder_, copy_, outerFolder_);
    } else if (info_.hProcess) {
        if (Running() && dialog_ && IsWindow(dialog_))
            PostMessageA(dialog_, WM_CLOSE, 0, 0);
        // A vanished dialog is enough here; the process may still be cleaning up, and
        // CollectEndedPrograms waits for that. Only a program whose dialog is still there after
        // three seconds is terminated.
        if (!WaitUntil([this] { return !Running() || !IsWindow(dialog_); }, 3000))
            TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        endingPrograms.push_back(EndingProgram{info_.hProcess, folder_, copy_, outerFolder_});
        // The list owns the process handle now; clearing info_ keeps this object from using or
        // closing it again.
        info_ = PROCESS_INFORMATION{};
    } else {
        RemoveFolders(folder_, copy_, outerFolder_);
    }
    folder_.clear();
    outerFolder_.clear();
    copy_.clear();
    // Also removes the folders of programs that earlier windows left to end and that have ended
    // since.
    CollectEndedPrograms(0);
}
