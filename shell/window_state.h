// The main window's state: one set of variables for the one main dialog, all
// zero when the program starts and used only on the user-interface thread.
#pragma once

#include <windows.h>

#include "charset.h"

// The toolbar; its check states are the live settings of the five toggles.
extern HWND MainToolbar;
// The tooltip window of the toolbar buttons; null when it could not be made.
extern HWND ToolbarTooltip;

// Outer sizes of the window, taken once at initialisation: full (toolbar
// included) and compact (little more than the caption bar).
extern int FullWidth;
extern int FullHeight;
extern int CompactWidth;
extern int CompactHeight;
// 1 while the window has the compact size.
extern int CompactMode;

// The radio buttons of the encodings that the last automatic detection
// chose, indexed by CharsetIndex; the dialog paints them highlighted.
extern HWND CandidateHighlight[kCharsetCount];

// The boxes' own window procedures, saved when they are subclassed.
extern WNDPROC EncodedBoxPrevProc;
extern WNDPROC PlainBoxPrevProc;

// 1 once OLE has been initialized for the drop target, after the window was
// shown; closing the window uninitializes it then.
extern int OleInitialized;
