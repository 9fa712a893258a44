// Standard output in large writes: answers are gathered here and written
// when the buffer is full, when input is about to be waited for, and at the end.
#pragma once

#include <cstddef>
#include <cstring>

// Where the bytes go: the process's standard output, or a test's string.
struct ByteSink {
    // Writes all `size` bytes; false when they could not be written.
    bool (*write)(void* context, const char* data, size_t size);
    void* context;
};

class OutputBuffer {
public:
    static constexpr size_t kDefaultSize = 1 << 20;

    explicit OutputBuffer(ByteSink sink, size_t size = kDefaultSize);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(const char* data, size_t size) {
        if (size <= capacity_ - used_) {
            // A piece made in reserved room is where it goes, or may lie
            // just behind it.
            if (data != data_ + used_)
                std::memmove(data_ + used_, data, size);
            used_ += size;
            return;
        }
        AppendElsewhere(data, size);
    }

    // Room for `size` bytes at the end, to be filled and then committed; the
    // buffer grows for a result longer than itself. Null when memory ran out.
    char* Reserve(size_t size);
    void Commit(size_t size) { used_ += size; }

    // Writes what is gathered. False once any write has failed; later output
    // is then dropped.
    bool Flush();
    bool failed() const { return failed_; }

private:
    void AppendElsewhere(const char* data, size_t size);

    ByteSink sink_;
    char* data_;
    size_t capacity_;
    size_t used_ = 0;
    bool failed_ = false;
};
