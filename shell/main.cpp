// Varnoke: converts text to and from URL percent-encoding.
#include <windows.h>

#include "main_dialog.h"
#include "resource_ids.h"
#include "window_state.h"

// Runs the main dialog on the one thread, which also serves the drop target;
// the dialog initializes OLE once it is shown and uninitializes it when it
// closes. The exit code is 0 in every case, a failed start included.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    DialogBoxParamA(instance, MAIN_DIALOG_TEMPLATE, nullptr, MainDialogProc, 0);
    // Both normally went with the dialog; then these calls do nothing.
    if (ToolbarTooltip)
        DestroyWindow(ToolbarTooltip);
    if (MainToolbar)
        DestroyWindow(MainToolbar);
    return 0;
}
