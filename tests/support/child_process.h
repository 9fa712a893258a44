// Runs a console program to its end with its standard input from a text,
// its standard error (and unless given, its standard output) into strings.
#pragma once

#include <windows.h>

#include <string>

struct ChildRun {
    std::string out, err;
    DWORD exitCode = 999;  // 999: the program did not start
    DWORD startError = 0;  // GetLastError of the last start that failed
};

// `commandLine` as CreateProcessW takes it; `output` and `consoleInput`,
// inheritable handles of a console for standard output and standard input
// instead of pipes (`input` is then not used). A start that fails is tried
// again a few times: under Wine one now and then fails while the server is
// busy with the program that has just ended.
ChildRun RunChild(std::wstring commandLine, const std::string& input, HANDLE output = nullptr,
                  HANDLE consoleInput = nullptr);
