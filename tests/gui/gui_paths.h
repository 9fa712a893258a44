// Where the window tests find the program, their helper scripts and the folder
// for screenshots and records; given on the command line as Linux paths.
#pragma once

#include <string>

struct GuiPaths {
    std::string varnokeExe;  // Windows path of the built program
    std::string helperDir;   // Linux path of the folder with the helper scripts
    std::string outUnix;     // Linux path of the output folder
    std::string outDos;      // the same folder as a Windows path
};

const GuiPaths& Paths();

// Reads "varnoke.exe helper-dir out-dir" (Linux or Windows paths); false when
// an argument is missing.
bool InitPaths(int argc, char** argv);

// A Windows path inside the output folder, and its Linux twin.
std::string OutFileDos(const std::string& name);
std::string OutFileUnix(const std::string& name);
