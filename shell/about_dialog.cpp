#include "about_dialog.h"

#include "identity.h"
#include "resource_ids.h"
#include "shell_services.h"

namespace {

// The fonts of the one About box that can be open; made when it opens and
// deleted when it is destroyed.
HFONT BoldFont;
HFONT LinkFont;

LOGFONTA FontOf(HWND control) {
    LOGFONTA font = {};
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    GetObjectA(current ? current : GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    return font;
}

// The name, bold and as tall as its static.
HFONT MakeBoldFont(HWND name) {
    LOGFONTA font = FontOf(name);
    RECT client;
    GetClientRect(name, &client);
    font.lfHeight = -client.bottom;
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&font);
    SendMessageA(name, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    return bold;
}

// The link: the dialog's own font, underlined.
HFONT MakeLinkFont(HWND link) {
    LOGFONTA font = FontOf(link);
    font.lfUnderline = TRUE;
    HFONT underlined = CreateFontIndirectA(&font);
    SendMessageA(link, WM_SETFONT, reinterpret_cast<WPARAM>(underlined), FALSE);
    return underlined;
}

BOOL OnInitDialog(HWND dialog, LPARAM parameter) {
    SetDlgItemTextA(dialog, IDC_ABOUT_NAME, kProgramName);
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, kVersionText);
    SetDlgItemTextA(dialog, IDC_ABOUT_COPYRIGHT, kCopyrightLine);
    SetDlgItemTextA(dialog, IDC_ABOUT_LINK, kHomePage);
    BoldFont = MakeBoldFont(GetDlgItem(dialog, IDC_ABOUT_NAME));
    LinkFont = MakeLinkFont(GetDlgItem(dialog, IDC_ABOUT_LINK));
    CenterOverParent(dialog, parameter == 0);
    return TRUE;  // the focus goes to the OK button
}

// A build without a home page (an empty VARNOKE_HOMEPAGE) has no link.
bool HasLink() {
    return kHomePage[0] != '\0';
}

// Only the link shows the hand.
BOOL OnSetCursor(HWND dialog, WPARAM wParam) {
    if (!HasLink() || reinterpret_cast<HWND>(wParam) != GetDlgItem(dialog, IDC_ABOUT_LINK))
        return FALSE;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

// OK closes the box, however it was pressed; a click on the link opens the
// home page and leaves the box open. Escape does nothing.
BOOL OnCommand(HWND dialog, WPARAM wParam) {
    if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_ABOUT_LINK && HIWORD(wParam) == STN_CLICKED && HasLink())
        OpenDocument(kHomePage, nullptr);
    return FALSE;
}

// The link is blue on the dialog's own background.
INT_PTR OnCtlColorStatic(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, IDC_ABOUT_LINK))
        return FALSE;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

BOOL OnDestroy() {
    DeleteObject(BoldFont);
    DeleteObject(LinkFont);
    BoldFont = nullptr;
    LinkFont = nullptr;
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK AboutDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog, lParam);
        case WM_SETCURSOR:
            return OnSetCursor(dialog, wParam);
        case WM_COMMAND:
            return OnCommand(dialog, wParam);
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(dialog, wParam, lParam);
        case WM_DESTROY:
            return OnDestroy();
        default:
            return FALSE;
    }
}

void CenterOverParent(HWND window, BOOL overParent) {
    HWND reference = overParent ? GetParent(window) : nullptr;
    if (!reference)
        reference = GetDesktopWindow();
    if (!reference)
        return;
    RECT client, own;
    GetClientRect(reference, &client);
    GetWindowRect(window, &own);
    POINT origin = {(client.right - (own.right - own.left)) / 2,
                    (client.bottom - (own.bottom - own.top)) / 2};
    ClientToScreen(reference, &origin);
    SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
