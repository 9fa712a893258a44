/*
 * Gathers output in one block of memory and hands it to the sink in the order it came. A piece
 * that does not fit first pushes out what is held, then is stored or, if as long as the block,
 * written directly. A failed write is remembered, and nothing reaches the sink after it.
 */
#include "output_buffer.h"

#include <cstdlib>
#include <cstring>

OutputBuffer::OutputBuffer(ByteSink sink, size_t size)
    : sink_(sink), data_(static_cast<char*>(std::malloc(size))), capacity_(data_ ? size : 0) {}

OutputBuffer::~OutputBuffer() {
    std::free(data_);
}

bool OutputBuffer::Flush() {
    if (used_ > 0 && !failed_ && !sink_.write(sink_.context, data_, used_))
        failed_ = true;
    // Reset after a failure too, so dropped output does not pile up.
    used_ = 0;
    return !failed_;
}

void OutputBuffer::AppendElsewhere(const char* data, size_t size) {
    if (size > capacity_ - used_) {
        Flush();
        if (size >= capacity_) {  // a long piece goes out as it is
            if (!failed_ && !sink_.write(sink_.context, data, size))
                failed_ = true;
            return;
        }
    }
    // A piece made in reserved room may lie just behind where it goes.
    std::memmove(data_ + used_, data, size);
    used_ += size;
}

char* OutputBuffer::Reserve(size_t size) {
    if (size <= capacity_ - used_)
        return data_ + used_;
    Flush();
    if (size > capacity_) {
        // The flush left nothing to keep. If this fails, the old block stays valid and owned.
        char* grown = static_cast<char*>(std::realloc(data_, size));
        if (!grown)
            return nullptr;
        data_ = grown;
        capacity_ = size;
    }
    return data_ + used_;
}
