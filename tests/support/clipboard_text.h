// The clipboard's CF_TEXT from a test's side. The program under test opens
// the clipboard too, and Wine's own clipboard manager may hold it for a
// moment, so every access retries for a while.
#pragma once

#include <windows.h>

#include <string>

// Opens the clipboard for `owner`, retrying while another window holds it.
bool OpenClipboardWithRetry(HWND owner);

bool PutClipboardText(const std::string& text);
// False when the clipboard could not be opened or holds no CF_TEXT; the
// size of its block in `blockSize`, when given.
bool GetClipboardText(std::string* text, SIZE_T* blockSize = nullptr);
