/*
 * Passes bytes straight to and from the process's descriptors, repeating calls that a signal
 * interrupted and leaving errno for the caller.
 */
#include <unistd.h>

#include <cerrno>

#include "standard_streams.h"

void PrepareStandardStreams() {}

long long ReadStandardInput(char* buffer, size_t room) {
    ssize_t got;
    do {
        got = read(STDIN_FILENO, buffer, room);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool WriteStandardOutput(const char* data, size_t size) {
    // One write may take only part: 60 of 100 bytes leaves 40 for the next turn.
    while (size > 0) {
        ssize_t put = write(STDOUT_FILENO, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}
