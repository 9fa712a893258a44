// Linked beside the unchanged minimal dialog, this gives it what varnoke.exe
// loads before its window beside that dialog's DLLs, one step per build:
//   LADDER_COMCTL  imports comctl32.dll and registers the toolbar classes, as
//                  varnoke.exe does first in WM_INITDIALOG
//   LADDER_OLE     imports ole32.dll as well (nothing of it is called: the
//                  program starts OLE only once its window is shown)
// The common controls 6 manifest comes with start_ladder.rc.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

namespace {

struct Imports {
    Imports() {
#ifdef LADDER_COMCTL
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
#endif
    }
};

const Imports imports;

}  // namespace

#ifdef LADDER_OLE
// Referenced, so that the linker keeps the import.
extern "C" void* const LadderOleImport = reinterpret_cast<void*>(&OleInitialize);
#endif
