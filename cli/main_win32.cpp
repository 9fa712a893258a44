// varnoke-cli's entry on Windows: the command line as UTF-16, so that a
// character that code page 932 lacks reaches the program whole. Each argument
// is made UTF-8 here; a lone surrogate becomes U+FFFD and is counted.
#include <windows.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "code_points.h"

namespace {

uint64_t LoneSurrogates(const wchar_t* text) {
    uint64_t lone = 0;
    for (; *text; ++text) {
        if (IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]))
            ++text;
        else if (IsHighSurrogate(text[0]) || IsLowSurrogate(text[0]))
            ++lone;
    }
    return lone;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments(static_cast<size_t>(argc));
    std::vector<const char*> pointers;
    uint64_t illFormed = 0;
    for (int i = 0; i < argc; ++i) {
        illFormed += LoneSurrogates(argv[i]);
        int bytes = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string& argument = arguments[static_cast<size_t>(i)];
        argument.assign(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &argument[0], bytes, nullptr, nullptr);
        argument.resize(argument.size() - 1);
        pointers.push_back(argument.c_str());
    }
    pointers.push_back(nullptr);
    return RunCli(argc, pointers.data(), illFormed);
}
