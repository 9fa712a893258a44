#include "line_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

LineReader::LineReader(ByteSource source, size_t chunk) : source_(source), chunk_(chunk) {}

LineReader::~LineReader() {
    std::free(buffer_);
}

// Moves the unfinished line to the buffer's start and makes the buffer big
// enough for another chunk behind it and a terminating zero.
bool LineReader::MakeRoom() {
    if (start_ > 0) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        end_ -= start_;
        scanned_ -= start_;
        zeroFree_ = zeroFree_ > start_ ? zeroFree_ - start_ : 0;
        crFree_ = crFree_ > start_ ? crFree_ - start_ : 0;
        start_ = 0;
    }
    heldFor_ = SIZE_MAX;
    if (capacity_ - end_ > chunk_ / 2 + 1)
        return true;
    size_t wanted = capacity_ == 0 ? chunk_ + 1 : capacity_ * 2;
    char* grown = static_cast<char*>(std::realloc(buffer_, wanted));
    if (!grown)
        return false;
    buffer_ = grown;
    capacity_ = wanted;
    return true;
}

LineStatus LineReader::Next(const char** line, size_t* length) {
    for (;;) {
        const void* found =
            scanned_ < end_ ? std::memchr(buffer_ + scanned_, '\n', end_ - scanned_) : nullptr;
        if (found || (ended_ && start_ < end_)) {
            size_t stop =
                found ? static_cast<size_t>(static_cast<const char*>(found) - buffer_) : end_;
            size_t lineEnd = stop;
            if (found && lineEnd > start_ && buffer_[lineEnd - 1] == '\r')
                --lineEnd;
            // Before the zero behind this line is written: all the bytes read
            // are searched at once, as far as the first zero.
            lineHoldsZero_ = FirstFrom(&zeroFree_, '\0', lineEnd) < lineEnd;
            buffer_[lineEnd] = '\0';  // room for it is kept behind the last byte read
            *line = buffer_ + start_;
            *length = lineEnd - start_;
            start_ = scanned_ = found ? stop + 1 : end_;
            return LineStatus::kLine;
        }
        if (ended_)
            return LineStatus::kEnd;
        scanned_ = end_;
        if (!MakeRoom())
            return LineStatus::kNoMemory;
        long long got = source_.read(source_.context, buffer_ + end_, capacity_ - end_ - 1);
        if (got < 0)
            return LineStatus::kReadError;
        if (got == 0)
            ended_ = true;
        end_ += static_cast<size_t>(got);
    }
}

// Where the first `byte` from start_ on lies, or end_: the bytes read are
// searched at once, from where the last search stopped (`*free`), and only
// when it stopped before `before`.
size_t LineReader::FirstFrom(size_t* free, char byte, size_t before) {
    size_t from = *free > start_ ? *free : start_;
    if (from < before) {
        const void* found = std::memchr(buffer_ + from, byte, end_ - from);
        from = found ? static_cast<size_t>(static_cast<const char*>(found) - buffer_) : end_;
        *free = from;
    }
    return from;
}

size_t LineReader::HeldLines(const char** lines) {
    if (heldFor_ != end_) {
        size_t last = end_;
        while (last > start_ && buffer_[last - 1] != '\n')
            --last;
        heldEnd_ = last;
        heldFor_ = end_;
    }
    if (heldEnd_ <= start_)
        return 0;
    size_t held = heldEnd_;
    const size_t zero = FirstFrom(&zeroFree_, '\0', held);
    const size_t cr = FirstFrom(&crFree_, '\r', held);
    const size_t stop = zero < cr ? zero : cr;
    if (stop < held) {
        // Back to the start of the line that holds it.
        if (!std::memchr(buffer_ + start_, '\n', stop - start_))
            return 0;
        held = stop;
        while (buffer_[held - 1] != '\n')
            --held;
    }
    *lines = buffer_ + start_;
    return held - start_;
}

char* LineReader::TakeLines(size_t length) {
    char* lines = buffer_ + start_;
    lines[length - 1] = '\0';
    start_ = scanned_ = start_ + length;
    return lines;
}
