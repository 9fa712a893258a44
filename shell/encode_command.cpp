#include "encode_command.h"

#include "charset_buttons.h"
#include "encode.h"
#include "resource_ids.h"
#include "shell_services.h"
#include "toolbar_toggles.h"
#include "window_state.h"
#include "work_area_message.h"
#include "work_buffer.h"

EscapeOptions ReadEscapeOptions(HWND toolbar) {
    const bool space = IsToggleChecked(toolbar, IDM_SPACE);
    const bool ex1 = IsToggleChecked(toolbar, IDM_EX1);
    const bool ex2 = IsToggleChecked(toolbar, IDM_EX2);
    const bool upper = IsToggleChecked(toolbar, IDM_UPPER);
    return EscapeOptionsFromToggles(space, ex1, ex2, upper);
}

// The encoded box is emptied first, so every early end leaves it empty. The
// area is sized for the chosen path's worst case, which is why the charset
// is read before it is had.
void EncodeCommand(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_ENCODED_BOX, "");
    const int length = GetWindowTextLengthA(GetDlgItem(dialog, IDC_PLAIN_BOX));
    const EscapeOptions options = ReadEscapeOptions(MainToolbar);
    const CharsetIndex charset = SelectedCharset(dialog);
    EncodeLayout layout;
    if (!PlanEncode(length, charset, &layout))
        return;
    {
        WorkBuffer work(layout.size);
        if (!work.data()) {
            ShowMessage(dialog, kWorkAreaFailedKind, kWorkAreaFailedText);
            return;
        }
        const int textBytes =
            GetDlgItemTextA(dialog, IDC_PLAIN_BOX, work.data(), static_cast<int>(layout.textRoom));
        EncodedText result =
            EncodeInWorkArea(work.data(), layout, static_cast<size_t>(textBytes), charset, options);
        if (!result.text)
            return;  // nothing but line breaks: no trimming either
        SetDlgItemTextA(dialog, IDC_ENCODED_BOX, result.text);
    }
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
