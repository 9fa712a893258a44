// The small services through which the program reaches the Windows shell: the
// one message box, the clipboard in and out, and opening a document or
// address.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

// The MessageBoxA type of a message kind: 1 warning, 2 yes/no, 3 yes/no/cancel,
// 4 information, 5 plain OK; every other kind, 0 included, an error box.
UINT MessageBoxTypeForKind(uint32_t kind);

// Shows a modal box captioned with the program's name; returns MessageBoxA's
// result (the button that closed it, or 0 when no box could be shown).
int ShowMessage(HWND owner, uint32_t kind, const char* text);

// Puts the whole text, with its zero, on the clipboard as CF_TEXT. 1 on
// success; 0 when memory or the clipboard could not be had, the clipboard
// then left as it was.
int CopyTextToClipboard(const char* text);

// A copy of the clipboard's CF_TEXT, whole up to its zero (and never read
// past its block). Null when the clipboard could not be opened, holds no
// text, or memory for the copy could not be had.
std::unique_ptr<char[]> ClipboardText();

// Asks the shell to open a path or web address with its registered program,
// showing no error box of its own. 1 when the shell reports success.
int OpenDocument(const char* path, HWND owner);
