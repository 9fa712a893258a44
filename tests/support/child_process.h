// Runs a console program to its end with its standard input from a text,
// its standard error (and unless given, its standard output) into strings.
#pragma once

#include <windows.h>

#include <string>

struct ChildRun {
    std::string out, err;
    DWORD exitCode = 999;  // 999: the program did not start
};

// `commandLine` as CreateProcessW takes it; `output` and `consoleInput`,
// inheritable handles of a console for standard output and standard input
// instead of pipes (`input` is then not used).
ChildRun RunChild(std::wstring commandLine, const std::string& input, HANDLE output = nullptr,
                  HANDLE consoleInput = nullptr);
