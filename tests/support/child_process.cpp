/*
 * Starts a program with its standard handles on pipes or on the handles passed in, feeds it the
 * input, collects what it prints and takes its exit code. The parent drops its copies of the
 * child's pipe ends right after the start, and reads the output pipes to their end before it waits
 * for the process.
 */
#include "child_process.h"

namespace {

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    // Once the last write handle is closed and the pipe is drained, ReadFile fails, which is the
    // normal end of this loop.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

}  // namespace

ChildRun RunChild(std::wstring commandLine, const std::string& input, HANDLE output,
                  HANDLE consoleInput) {
    ChildRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inRead, inWrite, outRead = nullptr, outWrite = output, errRead, errWrite;
    CreatePipe(&inRead, &inWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    if (!output) {
        CreatePipe(&outRead, &outWrite, &inherit, 0);
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    }
    // The parent's ends must not be inherited: a child holding a copy of inWrite would never see
    // the end of its own input.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = consoleInput ? consoleInput : inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt)
            Sleep(200);
        started =
            CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE,
                           output ? 0 : CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
        // Kept even if a later attempt succeeds, so a nonzero value alone does not mean that the
        // run failed.
        if (!started)
            run.startError = GetLastError();
    }
    // While the parent still held the write ends, ReadAll would never return. An `output` handle
    // from the caller stays open.
    CloseHandle(inRead);
    if (!output)
        CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        DWORD written = 0;
        if (!input.empty())
            WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        CloseHandle(inWrite);
        if (outRead)
            run.out = ReadAll(outRead);  // small outputs: standard error fits its pipe meanwhile
        run.err = ReadAll(errRead);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        CloseHandle(inWrite);
    }
    if (outRead)
        CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}
