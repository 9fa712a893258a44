#include "main_dialog.h"

#include <commctrl.h>

#include <memory>

#include "about_dialog.h"
#include "decode_command.h"
#include "encode_command.h"
#include "main_dialog_init.h"
#include "resource_ids.h"
#include "shell_services.h"
#include "toolbar_toggles.h"
#include "topmost.h"
#include "web_address.h"
#include "window_state.h"
#include "window_text.h"

namespace {

// Moves the window to the given outer size with its top-right corner fixed,
// so that it grows or shrinks to the left and downwards.
void ResizeKeepingTopRight(HWND dialog, int width, int height) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    SetWindowPos(dialog, nullptr, rect.right - width, rect.top, width, height, SWP_NOZORDER);
}

// The maximize command toggles between the full and the compact size.
void ToggleCompactMode(HWND dialog) {
    if (CompactMode)
        ResizeKeepingTopRight(dialog, FullWidth, FullHeight);
    else
        ResizeKeepingTopRight(dialog, CompactWidth, CompactHeight);
    CompactMode = !CompactMode;
}

// The window follows the TOP toggle.
void OnTopCommand(HWND dialog) {
    PlaceTopmostOrNot(dialog, IsToggleChecked(MainToolbar, IDM_TOP), 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE);
}

// The whole upper box goes to the clipboard, however long it is.
void OnCopyCommand(HWND dialog) {
    WindowText text(GetDlgItem(dialog, IDC_ENCODED_BOX));
    if (text.get())
        CopyTextToClipboard(text.get());
}

// The whole clipboard text goes in at the caret (the box's paste), then the
// whole box is decoded.
void OnPasteCommand(HWND dialog) {
    SendMessageA(GetDlgItem(dialog, IDC_ENCODED_BOX), WM_PASTE, 0, 0);
    DecodeCommand(dialog);
}

void OnClearCommand(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_ENCODED_BOX, "");
    SetDlgItemTextA(dialog, IDC_PLAIN_BOX, "");
}

// Opens the whole upper box in the browser when it holds a web address, as
// one address whatever it holds; any other text does nothing, silently.
void OnWebCommand(HWND dialog) {
    WindowText text(GetDlgItem(dialog, IDC_ENCODED_BOX));
    if (!text.get() || !IsWebAddress(text.get()))
        return;
    std::unique_ptr<char[]> address = ShellSafeWebAddress(text.get());
    if (address)
        OpenDocument(address.get(), nullptr);
}

void OnAboutCommand(HWND dialog) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    DialogBoxParamA(instance, ABOUT_DIALOG_TEMPLATE, dialog, AboutDialog, 0);
}

// A drop on the compact window shows the full window first.
void OnDropCommand(HWND dialog) {
    if (CompactMode) {
        ResizeKeepingTopRight(dialog, FullWidth, FullHeight);
        CompactMode = 0;
    }
    DecodeCommand(dialog);
}

BOOL OnCommand(HWND dialog, int command) {
    switch (command) {
        case IDM_TOP:
            OnTopCommand(dialog);
            break;
        case IDM_COPY:
            OnCopyCommand(dialog);
            break;
        case IDM_PASTE:
            OnPasteCommand(dialog);
            break;
        case IDM_CLEAR:
            OnClearCommand(dialog);
            break;
        case IDM_WEB:
            OnWebCommand(dialog);
            break;
        case IDM_ABOUT:
            OnAboutCommand(dialog);
            break;
        case IDM_EXIT:
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            break;
        case IDM_DROP:
            OnDropCommand(dialog);
            break;
        case IDC_DECODE_BUTTON:
            DecodeCommand(dialog);
            break;
        case IDC_ENCODE_BUTTON:
            EncodeCommand(dialog);
            break;
        default:
            // The toggles 1002 to 1005 are read when Encode runs; Escape's
            // IDCANCEL leaves the window open.
            break;
    }
    return FALSE;
}

BOOL OnInitDialog(HWND dialog) {
    if (!InitMainDialog(dialog))
        EndDialog(dialog, -1);
    return TRUE;  // the focus goes to the first tab stop, the upper box
}

// The drop target is revoked, OLE let go and the boxes get their own
// procedures back before the dialog ends.
BOOL OnClose(HWND dialog, WPARAM wParam) {
    if (OleInitialized) {
        RevokeDragDrop(dialog);
        OleUninitialize();
        OleInitialized = 0;
    }
    if (EncodedBoxPrevProc)
        SetWindowLongPtrA(GetDlgItem(dialog, IDC_ENCODED_BOX), GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(EncodedBoxPrevProc));
    if (PlainBoxPrevProc)
        SetWindowLongPtrA(GetDlgItem(dialog, IDC_PLAIN_BOX), GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(PlainBoxPrevProc));
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

// A maximized window gets the full size, not the screen's.
BOOL OnGetMinMaxInfo(LPARAM lParam) {
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMaxSize.x = FullWidth;
    info->ptMaxSize.y = FullHeight;
    return FALSE;
}

// The maximize command, from wherever it comes, toggles the compact size.
BOOL OnSysCommand(HWND dialog, WPARAM wParam) {
    if ((wParam & 0xFFF0) != SC_MAXIMIZE)
        return FALSE;
    ToggleCompactMode(dialog);
    return TRUE;
}

// The radio buttons of detected encodings are painted with the highlight brush.
INT_PTR OnCtlColorStatic(LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    for (HWND candidate : CandidateHighlight) {
        if (candidate && candidate == control)
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    return FALSE;
}

bool IsControlDown() {
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
}

// A paste, by any key, the box's context menu or the Paste command, puts the
// whole clipboard text at the caret in place of the selection. The box's own
// paste would stop at its limit, which is for typing: the limit is lifted for
// the paste and put back after it, so that typed text still stops there.
void PasteWholeClipboardText(HWND box) {
    std::unique_ptr<char[]> text = ClipboardText();
    if (!text)
        return;
    const LRESULT typingLimit = SendMessageA(box, EM_GETLIMITTEXT, 0, 0);
    SendMessageA(box, EM_SETLIMITTEXT, 0, 0);  // 0: as much as the box can hold
    SendMessageA(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.get()));
    SendMessageA(box, EM_SETLIMITTEXT, typingLimit, 0);
}

// Shift+Insert pastes in an edit box as Ctrl+V does, but some edit boxes
// paste it on their own rather than through WM_PASTE: it is taken here.
bool IsShiftInsertKey(UINT message, WPARAM wParam) {
    return message == WM_KEYDOWN && wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// A multi-line edit box in a dialog answers Escape by posting WM_CLOSE to the
// dialog, which would close the window with the user's text. Escape does
// nothing here, so the boxes never see that key.
bool IsEscapeKey(UINT message, WPARAM wParam) {
    return message == WM_KEYDOWN && wParam == VK_ESCAPE;
}

// The keys both boxes act on alike; true when the message is done with:
// Escape, which would end the dialog, and a paste, inserted here whole.
bool OnCommonBoxKey(HWND box, UINT message, WPARAM wParam) {
    if (IsEscapeKey(message, wParam))
        return true;
    if (message == WM_PASTE || IsShiftInsertKey(message, wParam)) {
        PasteWholeClipboardText(box);
        return true;
    }
    if (message == WM_KEYDOWN && IsControlDown() && wParam == 'A')
        SendMessageA(box, EM_SETSEL, 0, -1);
    return false;
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog);
        case WM_FINISH_MAIN_DIALOG:
            FinishMainDialog(dialog);
            return TRUE;
        case WM_CLOSE:
            return OnClose(dialog, wParam);
        case WM_GETMINMAXINFO:
            return OnGetMinMaxInfo(lParam);
        case WM_SYSCOMMAND:
            return OnSysCommand(dialog, wParam);
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(lParam);
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(wParam));
        default:
            return FALSE;
    }
}

// Every other message, the keys acted on included, then goes to the box's own
// procedure.
LRESULT CALLBACK EncodedBoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnCommonBoxKey(box, message, wParam))
        return 0;
    if (message == WM_KEYDOWN && IsControlDown() && wParam == 'D')
        DecodeCommand(GetParent(box));
    return CallWindowProcA(EncodedBoxPrevProc, box, message, wParam, lParam);
}

LRESULT CALLBACK PlainBoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnCommonBoxKey(box, message, wParam))
        return 0;
    if (message == WM_KEYDOWN && IsControlDown() && wParam == 'E')
        EncodeCommand(GetParent(box));
    return CallWindowProcA(PlainBoxPrevProc, box, message, wParam, lParam);
}
