/*
 * Gives a program a folder of its own and takes it through copy, start, end and removal.
 * EndProgram has to come before RemoveProgramFolder, because Windows does not delete the exe of a
 * running process.
 */
#include "program_copy.h"

#include <cstdio>

std::string NewTempFolder(const char* prefix) {
    static int count = 0;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char folder[MAX_PATH + 64];
    // GetTempPathA ends its path with a backslash, so none is added between the folder and the
    // prefix.
    std::snprintf(folder, sizeof folder, "%s%s-%lu-%d", temp, prefix, GetCurrentProcessId(),
                  ++count);
    CreateDirectoryA(folder, nullptr);
    return folder;
}

std::string CopyIntoNewFolder(const std::string& exe, const char* prefix, const char* name,
                              std::string* folder) {
    *folder = NewTempFolder(prefix);
    const std::string copy = *folder + "\\" + name;
    // `*folder` is already set when the copy fails, so the caller can still remove the folder.
    return CopyFileA(exe.c_str(), copy.c_str(), FALSE) ? copy : std::string();
}

bool StartProgram(const std::string& exe, const std::string& folder, PROCESS_INFORMATION* info) {
    // The quotes keep a path with blanks together as the program's first argument.
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, info) != FALSE;
}

void EndProgram(PROCESS_INFORMATION* info, HWND window, DWORD waitMs) {
    if (!info->hProcess)
        return;
    // Posted rather than sent, so a program that hangs cannot block the caller here.
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info->hProcess, waitMs) != WAIT_OBJECT_0)
        TerminateProcess(info->hProcess, 1);
    // TerminateProcess returns before the process is gone, so this waits again; after a normal
    // exit it returns at once.
    WaitForSingleObject(info->hProcess, waitMs);
    CloseHandle(info->hProcess);
    CloseHandle(info->hThread);
    *info = PROCESS_INFORMATION{};
}

void RemoveProgramFolder(const std::string& folder, const std::string& copy) {
    if (folder.empty())
        return;  // never made: nothing to remove, and no root-relative names
    DeleteFileA((folder + "\\varnoke.ini").c_str());
    if (!copy.empty())
        DeleteFileA(copy.c_str());
    // Removes only an empty folder, so the files go first, and any other file left inside keeps
    // the folder.
    RemoveDirectoryA(folder.c_str());
}

bool WriteFileText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure too.
    return ok && written == text.size();
}
