/*
 * Gives the main window's shared variables their single definition; static storage zeroes them.
 */
#include "window_state.h"

HWND MainToolbar;
HWND ToolbarTooltip;
int FullWidth;
int FullHeight;
int CompactWidth;
int CompactHeight;
int CompactMode;
HWND CandidateHighlight[kCharsetCount];
WNDPROC EncodedBoxPrevProc;
WNDPROC PlainBoxPrevProc;
int OleInitialized;
