// The window tests of varnoke.exe: this Windows program runs under Wine beside
// the program, drives its window as a user would and reads back what it shows.
//   varnoke_gui_tests VARNOKE_EXE HELPER_DIR OUT_DIR [gtest flags]
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "gui_fixture.h"
#include "gui_paths.h"
#include "varnoke_window.h"
#include "wine_settings.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!InitPaths(argc, argv)) {
        std::fprintf(stderr, "usage: %s VARNOKE_EXE HELPER_DIR OUT_DIR [gtest flags]\n", argv[0]);
        return 2;
    }
    OleInitialize(nullptr);
    int result;
    {
        WineSettings settings(Paths().helperDir + "/record-browser.sh",
                              OutFileUnix("browser-log.txt"));
        result = RUN_ALL_TESTS();
        ShutDownSharedApp();
        FinishEndedPrograms();
    }
    OleUninitialize();
    return result;
}
