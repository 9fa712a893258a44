// The process's standard input and output as raw bytes.
#pragma once

#include <cstddef>

// Windows: binary mode, so that CR LF pass unchanged. Elsewhere nothing.
void PrepareStandardStreams();

// What is there, up to `room` bytes, waiting only when nothing is: the count,
// 0 at the end, -1 on error (errno tells which).
long long ReadStandardInput(char* buffer, size_t room);

// All of the bytes; false on error (errno tells which).
bool WriteStandardOutput(const char* data, size_t size);
