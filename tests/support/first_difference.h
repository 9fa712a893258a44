// Where two long texts part, so that a test of a whole large text can name
// the place rather than print megabytes.
#pragma once

#include <cstddef>
#include <string>

// The index of the first byte in which they differ; the shorter one's length
// when one begins the other, and their length when they are the same.
inline size_t FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}
