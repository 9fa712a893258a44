#include "main_dialog_init.h"

#include <ole2.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drop_target.h"
#include "main_dialog.h"
#include "resource_ids.h"
#include "settings.h"
#include "toolbar_toggles.h"
#include "topmost.h"
#include "window_state.h"

namespace {

constexpr BYTE kToggle = BTNS_CHECK | BTNS_AUTOSIZE;
constexpr BYTE kPush = BTNS_BUTTON | BTNS_AUTOSIZE;
constexpr BYTE kOn = TBSTATE_ENABLED | TBSTATE_CHECKED;
constexpr BYTE kOff = TBSTATE_ENABLED;
constexpr int kGapWidth = 12;  // a separator's bitmap field holds its width

// The settings file: the section, and the room of every value (14 characters count).
constexpr char kSettingsSection[] = "Default";
constexpr DWORD kSettingValueRoom = 15;
constexpr DWORD kSettingsPathRoom = 261;

// "サイズ切替" in code page 932: the maximize item toggles the compact size.
constexpr char kSizeToggleItemText[] = "\x83\x54\x83\x43\x83\x59\x90\xd8\x91\xd6";

// One value of the settings file, read by the settings' rules. An empty path
// stands for a file that is not there: every key is absent.
Setting ReadSetting(const char* path, SettingKey key) {
    char value[kSettingValueRoom];
    const char* absent = SettingTextWhenAbsent(key);
    if (path[0])
        GetPrivateProfileStringA(kSettingsSection, SettingName(key), absent, value,
                                 kSettingValueRoom, path);
    else
        lstrcpynA(value, absent, kSettingValueRoom);
    return ReadSettingText(key, value);
}

// The toolbar with its labels, text only: no bitmaps.
bool CreateMainToolbar(HWND dialog) {
    MainToolbar = CreateToolbarEx(dialog, WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_TOOLTIPS,
                                  0, 0, nullptr, 0, ToolbarButtons, kToolbarButtonCount, 0, 0, 0, 0,
                                  sizeof(TBBUTTON));
    if (!MainToolbar)
        return false;
    // No button has an image: some toolbar implementations reserve the
    // default bitmap width and the image-to-text gap all the same, and then
    // the eleven labels no longer fit the window's width.
    SendMessageA(MainToolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SendMessageA(MainToolbar, TB_SETLISTGAP, 0, 0);
    // Two pixels less padding per button keep the last label inside the
    // window when a substitute font is wider than the dialog font.
    const LRESULT padding = SendMessageA(MainToolbar, TB_GETPADDING, 0, 0);
    SendMessageA(MainToolbar, TB_SETPADDING, 0, MAKELPARAM(LOWORD(padding) - 2, HIWORD(padding)));
    SendMessageA(MainToolbar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(ToolbarLabels));
    SendMessageA(MainToolbar, TB_AUTOSIZE, 0, 0);
    return true;
}

// The tip texts are string resources (command + 100) given to a tooltip window
// of our own; TTS_NOPREFIX keeps the ampersand of "?&=,".
void CreateToolbarTooltips(HWND dialog, HINSTANCE instance) {
    ToolbarTooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     dialog, nullptr, instance, nullptr);
    if (!ToolbarTooltip)
        return;
    TOOLINFOA tool = {};
    tool.cbSize = offsetof(TOOLINFOA, lParam) + sizeof(tool.lParam);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = MainToolbar;
    tool.hinst = instance;
    tool.lParam = 0;
    for (int index = kToolbarButtonCount - 1; index >= 0; --index) {
        const int command = ToolbarButtons[index].idCommand;
        if (command < 0)
            continue;  // the gap has no tip
        SendMessageA(MainToolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&tool.rect));
        tool.uId = command;
        tool.lpszText = MAKEINTRESOURCEA(command + IDS_TOOLTIP_OFFSET);
        SendMessageA(ToolbarTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// A toggle that its key sets is pressed or let go; the others stay as built.
void ApplyToggleSettings(const char* path) {
    static const struct {
        SettingKey key;
        int command;
    } kToggles[] = {{kSettingTop, IDM_TOP},
                    {kSettingSpace, IDM_SPACE},
                    {kSettingEx1, IDM_EX1},
                    {kSettingEx2, IDM_EX2},
                    {kSettingUpper, IDM_UPPER}};
    for (const auto& toggle : kToggles) {
        const Setting setting = ReadSetting(path, toggle.key);
        if (setting.set)
            SetToggleChecked(MainToolbar, toggle.command, setting.value != 0);
    }
}

// The edge of a window that starts at `start` and is `extent` long; a window
// so far out that its edge is past every coordinate ends at the last one.
LONG FarEdge(int start, int extent) {
    const int64_t edge = static_cast<int64_t>(start) + extent;
    return edge > LONG_MAX ? LONG_MAX : static_cast<LONG>(edge);
}

struct WorkAreaSearch {
    RECT window;
    bool met;
};

BOOL CALLBACK NoteWorkAreaMet(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
    WorkAreaSearch* search = reinterpret_cast<WorkAreaSearch*>(context);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    RECT common;
    if (GetMonitorInfoA(monitor, &info) && IntersectRect(&common, &info.rcWork, &search->window))
        search->met = true;
    return search->met ? FALSE : TRUE;  // the first one met ends the search
}

// Whether the window shares a pixel with any monitor's work area.
bool MeetsAWorkArea(const RECT& window) {
    WorkAreaSearch search = {window, false};
    EnumDisplayMonitors(nullptr, nullptr, NoteWorkAreaMet, reinterpret_cast<LPARAM>(&search));
    return search.met;
}

// A place from a settings file that another monitor layout wrote, or an
// edited one, can lie wholly off every screen, or wholly under a taskbar,
// where the user cannot reach the window: it then goes onto the nearest
// monitor's work area, as near to that place as it fits, keeping its size. A
// window that is partly on a work area stays where it was put (a negative X
// on a monitor to the left).
void KeepOnAScreen(int* x, int* y, int width, int height) {
    const RECT window = {*x, *y, FarEdge(*x, width), FarEdge(*y, height)};
    if (MeetsAWorkArea(window))
        return;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &info))
        return;
    const RECT& work = info.rcWork;
    // Wider or taller than the work area: its left or top edge shows.
    *x = std::max<LONG>(work.left, std::min<LONG>(*x, work.right - width));
    *y = std::max<LONG>(work.top, std::min<LONG>(*y, work.bottom - height));
}

// The window as tall as the template plus the toolbar, placed
// by "X" and "Y" (on a screen) or centred on the work area, every control
// moved below the toolbar.
void PlaceWindow(HWND dialog, const char* path) {
    RECT toolbarClient;
    GetClientRect(MainToolbar, &toolbarClient);
    const int toolbarOffset = toolbarClient.bottom + 2;

    RECT window;
    GetWindowRect(dialog, &window);
    FullWidth = window.right - window.left;
    const int templateHeight = window.bottom - window.top;
    CompactWidth = 4 * GetSystemMetrics(SM_CYSIZE);
    CompactHeight = GetSystemMetrics(SM_CYMINIMIZED);

    RECT workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const Setting left = ReadSetting(path, kSettingX);
    int x = left.set ? left.value : (workArea.right - FullWidth) / 2;
    const Setting top = ReadSetting(path, kSettingY);
    int y = top.set ? top.value : (workArea.bottom - templateHeight) / 2;
    FullHeight = templateHeight + toolbarOffset;
    KeepOnAScreen(&x, &y, FullWidth, FullHeight);

    const bool topmost = IsToggleChecked(MainToolbar, IDM_TOP);
    PlaceTopmostOrNot(dialog, topmost, x, y, FullWidth, FullHeight, 0);
    SetWindowPos(MainToolbar, nullptr, 0, 0, FullWidth, toolbarOffset, SWP_NOMOVE | SWP_NOZORDER);

    for (int id = IDC_DECODE_BUTTON; id <= IDC_UTF16_RADIO; ++id) {
        HWND control = GetDlgItem(dialog, id);
        RECT rect;
        GetWindowRect(control, &rect);
        POINT topLeft = {rect.left, rect.top};
        ScreenToClient(dialog, &topLeft);
        SetWindowPos(control, nullptr, topLeft.x, topLeft.y + toolbarOffset, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
}

// The encoding ("Code", UTF8 unless set) and the Auto box.
void ApplyCharsetSettings(HWND dialog, const char* path) {
    const Setting code = ReadSetting(path, kSettingCode);
    CheckRadioButton(dialog, IDC_SJIS_RADIO, IDC_UTF16_RADIO, IDC_SJIS_RADIO + code.value);
    if (ReadSetting(path, kSettingAuto).value)
        CheckDlgButton(dialog, IDC_AUTO_CHECK, BST_CHECKED);
}

// The registration holds its own reference, so the creator's goes
// back at once; RevokeDragDrop at WM_CLOSE lets the last one go. Without
// memory for the object the window simply takes no drops.
void RegisterDropTarget(HWND dialog) {
    IDropTarget* target = nullptr;
    if (FAILED(CreateDropTarget(dialog, &target)))
        return;
    RegisterDragDrop(dialog, target);
    target->Release();
}

// The item keeps sending SC_MAXIMIZE, which toggles the compact size.
void RenameMaximizeItem(HWND dialog) {
    MENUITEMINFOA item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_TYPE;
    item.fType = MFT_STRING;
    item.dwTypeData = const_cast<char*>(kSizeToggleItemText);
    SetMenuItemInfoA(GetSystemMenu(dialog, FALSE), SC_MAXIMIZE, FALSE, &item);
}

WNDPROC Subclass(HWND box, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

const TBBUTTON ToolbarButtons[kToolbarButtonCount] = {
    {I_IMAGENONE, IDM_TOP, kOn, kToggle, {}, 0, 0},
    {I_IMAGENONE, IDM_SPACE, kOff, kToggle, {}, 0, 1},
    {I_IMAGENONE, IDM_EX1, kOn, kToggle, {}, 0, 2},
    {I_IMAGENONE, IDM_EX2, kOn, kToggle, {}, 0, 3},
    {I_IMAGENONE, IDM_UPPER, kOff, kToggle, {}, 0, 4},
    {kGapWidth, -1, 0, BTNS_SEP, {}, 0, -1},
    {I_IMAGENONE, IDM_COPY, kOff, kPush, {}, 0, 5},
    {I_IMAGENONE, IDM_PASTE, kOff, kPush, {}, 0, 6},
    {I_IMAGENONE, IDM_CLEAR, kOff, kPush, {}, 0, 7},
    {I_IMAGENONE, IDM_WEB, kOff, kPush, {}, 0, 8},
    {I_IMAGENONE, IDM_ABOUT, kOff, kPush, {}, 0, 9},
    {I_IMAGENONE, IDM_EXIT, kOff, kPush, {}, 0, 10},
};

const char ToolbarLabels[] = "TOP\0Spc\0Ex1\0Ex2\0Upr\0Copy\0Paste\0Clear\0Web\0About\0Exit\0";

char* ModulePathWithExtension(char* buffer, DWORD size, const char* extension) {
    GetModuleFileNameA(nullptr, buffer, size - 1);
    if (!extension)
        return buffer;
    // The extension starts at the last dot that no backslash or space
    // follows, as for the shell's path functions. The path is walked by
    // characters: the trail byte of a code page 932 character may be 0x5C.
    char* end = buffer;
    char* dot = nullptr;
    for (; *end; end = CharNextA(end)) {
        if (*end == '\\' || *end == ' ')
            dot = nullptr;
        else if (*end == '.')
            dot = end;
    }
    char* replaced = dot ? dot : end;
    const size_t length = std::strlen(extension);
    if (static_cast<size_t>(replaced - buffer) + length < size - 1)
        std::memcpy(replaced, extension, length + 1);
    return buffer;
}

BOOL InitMainDialog(HWND dialog) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));

    // The toolbar and tooltip classes of common controls 6 (by the manifest).
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);

    if (!CreateMainToolbar(dialog))
        return FALSE;

    char settingsPath[kSettingsPathRoom];
    ModulePathWithExtension(settingsPath, sizeof(settingsPath), ".ini");
    // Most users have none: then no value is looked up in the missing file.
    if (GetFileAttributesA(settingsPath) == INVALID_FILE_ATTRIBUTES)
        settingsPath[0] = '\0';
    ApplyToggleSettings(settingsPath);
    PlaceWindow(dialog, settingsPath);

    // The caption shows the icon.
    SendMessageA(dialog, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconA(instance, MAKEINTRESOURCEA(IDI_PROGRAM))));
    ApplyCharsetSettings(dialog, settingsPath);

    // Posted now, it is the first message the dialog's loop takes.
    PostMessageA(dialog, WM_FINISH_MAIN_DIALOG, 0, 0);
    return TRUE;
}

void FinishMainDialog(HWND dialog) {
    // Once: any program may send the window this message again, and a box
    // subclassed a second time would call itself without end.
    HWND encodedBox = GetDlgItem(dialog, IDC_ENCODED_BOX);
    if (GetWindowLongPtrA(encodedBox, GWLP_WNDPROC) ==
        reinterpret_cast<LONG_PTR>(EncodedBoxKeyProc))
        return;

    // The dialog would show itself only once its queue is empty; it is shown
    // and painted here, before the work that nothing on the screen needs.
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);

    // All of this is still done before the first input is read.
    SendDlgItemMessageA(dialog, IDC_ENCODED_BOX, EM_LIMITTEXT, 3000, 0);
    SendDlgItemMessageA(dialog, IDC_PLAIN_BOX, EM_LIMITTEXT, 1000, 0);
    EncodedBoxPrevProc = Subclass(encodedBox, EncodedBoxKeyProc);
    PlainBoxPrevProc = Subclass(GetDlgItem(dialog, IDC_PLAIN_BOX), PlainBoxKeyProc);
    RenameMaximizeItem(dialog);

    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    CreateToolbarTooltips(dialog, instance);
    // OLE is set up only now, after the first paint; no drop can come before
    // the target.
    if (SUCCEEDED(OleInitialize(nullptr))) {
        OleInitialized = 1;
        RegisterDropTarget(dialog);
    }

    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
