#include "gui_paths.h"

#include <windows.h>

namespace {

GuiPaths paths;

using ToDos = WCHAR* (*)(const char*);
using ToUnix = char* (*)(const WCHAR*);

std::string Narrow(const WCHAR* wide) {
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

bool IsDosPath(const std::string& path) {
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

const GuiPaths& Paths() {
    return paths;
}

std::string DosPathOf(const std::string& unixPath) {
    if (IsDosPath(unixPath))
        return unixPath;
    auto toDos = Kernel32Proc<ToDos>("wine_get_dos_file_name");
    if (toDos) {
        WCHAR* wide = toDos(unixPath.c_str());
        if (wide) {
            std::string out = Narrow(wide);
            HeapFree(GetProcessHeap(), 0, wide);
            return out;
        }
    }
    std::string out = "Z:" + unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string UnixPathOf(const std::string& dosPath) {
    if (!IsDosPath(dosPath))
        return dosPath;
    auto toUnix = Kernel32Proc<ToUnix>("wine_get_unix_file_name");
    if (toUnix) {
        char* unixPath = toUnix(Widen(dosPath).c_str());
        if (unixPath) {
            std::string out = unixPath;
            HeapFree(GetProcessHeap(), 0, unixPath);
            return out;
        }
    }
    return dosPath;
}

bool InitPaths(int argc, char** argv) {
    if (argc < 4)
        return false;
    paths.varnokeExe = DosPathOf(argv[1]);
    paths.helperDir = UnixPathOf(argv[2]);
    paths.outUnix = UnixPathOf(argv[3]);
    paths.outDos = DosPathOf(paths.outUnix);
    CreateDirectoryA(paths.outDos.c_str(), nullptr);
    return true;
}

std::string OutFileDos(const std::string& name) {
    return paths.outDos + "\\" + name;
}

std::string OutFileUnix(const std::string& name) {
    return paths.outUnix + "/" + name;
}
