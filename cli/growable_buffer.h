// An array that only grows, so that a loop over lines allocates only when a
// line needs more room than every line before it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

template <typename T>
class GrowableBuffer {
public:
    GrowableBuffer() = default;
    ~GrowableBuffer() { std::free(data_); }
    GrowableBuffer(const GrowableBuffer&) = delete;
    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    // Room for `count` elements, keeping the first `keep`; null when memory ran out.
    T* Room(size_t count, size_t keep = 0) {
        if (count <= capacity_)
            return data_;
        size_t wanted = capacity_ * 2 > count ? capacity_ * 2 : count;
        T* grown = static_cast<T*>(std::malloc(wanted * sizeof(T)));
        if (!grown)
            return nullptr;
        if (keep > 0)
            std::memcpy(grown, data_, keep * sizeof(T));
        std::free(data_);
        data_ = grown;
        capacity_ = wanted;
        return data_;
    }

    T* data() const { return data_; }
    size_t capacity() const { return capacity_; }

private:
    T* data_ = nullptr;
    size_t capacity_ = 0;
};

// The text of one answer in the program's code page, built piece by piece.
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
