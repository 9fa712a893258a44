#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>

#include "standard_streams.h"

// The C runtime would otherwise expand "*" and "?" in the arguments as file
// names, and a percent-encoded address holds "?" as often as not.
int _dowildcard = 0;

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

long long ReadStandardInput(char* buffer, size_t room) {
    unsigned count = room > INT_MAX ? INT_MAX : static_cast<unsigned>(room);
    return _read(_fileno(stdin), buffer, count);
}

bool WriteStandardOutput(const char* data, size_t size) {
    while (size > 0) {
        unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        int put = _write(_fileno(stdout), data, count);
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}
