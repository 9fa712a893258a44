/*
 * Holds the command line's paths, converted to the forms the tests need, in one record that stays
 * empty until InitPaths has run.
 */
#include "gui_paths.h"

#include <windows.h>

#include "windows_paths.h"

namespace {

GuiPaths paths;

}  // namespace

const GuiPaths& Paths() {
    return paths;
}

bool InitPaths(int argc, char** argv) {
    if (argc < 4)
        return false;
    paths.varnokeExe = WindowsPathOf(argv[1]);
    paths.helperDir = UnixPathOf(argv[2]);
    paths.outUnix = UnixPathOf(argv[3]);
    // Derived from the Linux form, so both strings name one folder.
    paths.outDos = WindowsPathOf(paths.outUnix);
    CreateDirectoryA(paths.outDos.c_str(), nullptr);
    return true;
}

std::string OutFileDos(const std::string& name) {
    return paths.outDos + "\\" + name;
}

std::string OutFileUnix(const std::string& name) {
    return paths.outUnix + "/" + name;
}
