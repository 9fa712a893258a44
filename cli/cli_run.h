// A whole run of varnoke-cli, from its arguments (UTF-8 on Windows, the
// terminal's bytes elsewhere) to its exit status.
#pragma once

#include <cstdint>

// `illFormedArguments`: the parts of the arguments that the platform's entry
// already read as U+FFFD (Windows: lone surrogates of the UTF-16 command line).
int RunCli(int argc, const char* const* argv, uint64_t illFormedArguments);
