// A text built piece by piece, always zero-terminated: an answer of the
// command line, the readings of the page.
#pragma once

#include <cstddef>
#include <cstring>

#include "growable_buffer.h"

class TextBuilder {
public:
    bool Append(const char* text, size_t length) {
        if (!buffer_.Room(length_ + length + 1, length_))
            return false;
        std::memcpy(buffer_.data() + length_, text, length);
        length_ += length;
        buffer_.data()[length_] = '\0';
        return true;
    }
    bool Append(const char* text) { return Append(text, std::strlen(text)); }
    // Room for `count` more bytes (and a zero), filled by the caller and kept with Grow.
    char* Extend(size_t count) {
        return buffer_.Room(length_ + count + 1, length_) ? buffer_.data() + length_ : nullptr;
    }
    void Grow(size_t count) {
        length_ += count;
        buffer_.data()[length_] = '\0';
    }
    void Clear() { length_ = 0; }

    const char* text() const { return buffer_.data() ? buffer_.data() : ""; }
    size_t length() const { return length_; }

private:
    GrowableBuffer<char> buffer_;
    size_t length_ = 0;
};
