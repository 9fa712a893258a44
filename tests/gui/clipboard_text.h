// The clipboard's CF_TEXT from the test's side. The program under test opens
// the clipboard too, so every access retries for a while.
#pragma once

#include <string>

bool PutClipboardText(const std::string& text);
// False when the clipboard could not be opened or holds no CF_TEXT.
bool GetClipboardText(std::string* text);
