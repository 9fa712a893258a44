#include "line_reader.h"

#include "convert.h"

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
            lineHoldsZero_ = FirstZero(lineEnd) < lineEnd;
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

// Where the first zero from start_ on lies, or where the search stopped
// behind `before`: the bytes read are searched from where the last search
// stopped (`zeroFree_`), and only when it stopped before `before`; at least
// kZeroSearch bytes at once, so that short lines are not searched one by one,
// nor the whole buffer for one line.
size_t LineReader::FirstZero(size_t before) {
    constexpr size_t kZeroSearch = 1 << 12;
    size_t from = zeroFree_ > start_ ? zeroFree_ : start_;
    if (from < before) {
        size_t to = end_ - from > kZeroSearch ? from + kZeroSearch : end_;
        if (to < before)
            to = before;
        const void* found = std::memchr(buffer_ + from, '\0', to - from);
        from = found ? static_cast<size_t>(static_cast<const char*>(found) - buffer_) : to;
        zeroFree_ = from;
    }
    return from;
}

size_t LineReader::HeldLines(const char** lines) {
    // The bytes read are searched once, from the first line not taken on, up
    // to the first zero or CR; again once the lines before it are taken.
    if (heldFor_ != end_ || start_ > heldStop_) {
        const LineFeedsFound found = FindLineFeedsBeforeZeroOrCr(buffer_ + start_, end_ - start_);
        heldEnd_ = start_ + found.end;
        heldStop_ = start_ + found.stop;
        heldFor_ = end_;
        if (heldStop_ > zeroFree_)
            zeroFree_ = heldStop_;  // no zero lies before it
    }
    if (heldEnd_ <= start_)
        return 0;
    *lines = buffer_ + start_;
    return heldEnd_ - start_;
}

size_t LineReader::HeldAsciiLines(const char** lines, size_t most, size_t* count) {
    const size_t held = end_ - start_;
    const LineFeedsFound found =
        FindLineFeedsOfAsciiLines(buffer_ + start_, held < most ? held : most);
    *lines = buffer_ + start_;
    *count = found.count;
    return found.end;
}

char* LineReader::TakeLines(size_t length) {
    char* lines = buffer_ + start_;
    lines[length - 1] = '\0';
    start_ = scanned_ = start_ + length;
    return lines;
}
