/*
 * Converts paths between their Unix and Windows forms with Wine's own kernel32 exports, looked up
 * at run time because Windows lacks them. Both directions first look for a drive colon and return
 * a path already of the wanted kind. Without an answer from Wine, WindowsPathOf builds a Z: path
 * itself, while UnixPathOf returns its input.
 */
#include "windows_paths.h"

#include <windows.h>

namespace {

using ToWindows = WCHAR* (*)(const char*);
using ToUnix = char* (*)(const WCHAR*);

std::string Narrow(const WCHAR* wide) {
    // The length -1 makes the size count the ending zero: "ab" gives 3, so the string gets 2
    // characters. A failed call gives 0 and an empty result.
    int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, wide, -1, &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring Widen(const std::string& text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], size);
    return out;
}

bool IsWindowsPath(const std::string& path) {
    return path.size() >= 2 && path[1] == ':';
}

// Wine's exports of kernel32, absent on Windows; through void* since a
// FARPROC cast straight to another function type draws a warning.
template <typename Function>
Function Kernel32Proc(const char* name) {
    void* address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name));
    return reinterpret_cast<Function>(address);
}

}  // namespace

std::string WindowsPathOf(const std::string& unixPath) {
    if (unixPath.empty() || IsWindowsPath(unixPath))
        return unixPath;
    auto toWindows = Kernel32Proc<ToWindows>("wine_get_dos_file_name");
    if (toWindows) {
        WCHAR* wide = toWindows(unixPath.c_str());
        if (wide) {
            std::string out = Narrow(wide);
            // Wine allocates the path on the process heap, so it must be freed there, after the
            // copy is taken.
            HeapFree(GetProcessHeap(), 0, wide);
            return out;
        }
    }
    // "/tmp/a.txt" becomes "Z:\tmp\a.txt".
    std::string out = "Z:" + unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string UnixPathOf(const std::string& windowsPath) {
    if (!IsWindowsPath(windowsPath))
        return windowsPath;
    auto toUnix = Kernel32Proc<ToUnix>("wine_get_unix_file_name");
    if (toUnix) {
        char* unixPath = toUnix(Widen(windowsPath).c_str());
        if (unixPath) {
            std::string out = unixPath;
            HeapFree(GetProcessHeap(), 0, unixPath);
            return out;
        }
    }
    return windowsPath;
}
