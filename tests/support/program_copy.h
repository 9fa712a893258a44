// The program under test run from a copy in a folder of its own under the
// temporary folder, so that a settings file can lie beside it and none beside
// the build's exe changes how it starts: the steps below the window driver
// (varnoke_window.h).
#pragma once

#include <windows.h>

#include <string>

// A new folder under the temporary folder, named for `prefix`, this process
// and a count, so that test programs running side by side never share one.
std::string NewTempFolder(const char* prefix);

// Copies `exe` into a new folder of `prefix` under the name `name`. The copy's
// path, or "" when it could not be made; the folder in `*folder` either way.
std::string CopyIntoNewFolder(const std::string& exe, const char* prefix, const char* name,
                              std::string* folder);

// Starts `exe` with its folder as the working folder.
bool StartProgram(const std::string& exe, const std::string& folder, PROCESS_INFORMATION* info);

// Asks the program to close through `window` (when given), ends it if it has
// not ended within `waitMs`, and closes its handles.
void EndProgram(PROCESS_INFORMATION* info, HWND window, DWORD waitMs);

// Removes the copy, the settings file it may have written, and the folder.
void RemoveProgramFolder(const std::string& folder, const std::string& copy);

// Writes `text` as the whole of the file at `path` (a settings file, a file
// to drop).
bool WriteFileText(const std::string& path, const std::string& text);
