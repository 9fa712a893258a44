// An array that only grows, so that a loop over many texts allocates only
// when a text needs more room than every one before it.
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

    // Room for `count` elements, keeping the first `keep`; null when memory
    // ran out. With nothing to keep, the old block goes first, so that a
    // module whose memory is scarce never holds both.
    T* Room(size_t count, size_t keep = 0) {
        if (count <= capacity_ && data_)
            return data_;
        size_t wanted = capacity_ * 2 > count ? capacity_ * 2 : count;
        if (wanted == 0)
            wanted = 1;
        if (keep == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
        }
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
