// Standard input line by line, in large reads and with no allocation per
// line. Memory grows with the longest line, never with the input's size: a
// line must be held whole, because a detection looks at all of it.
#pragma once

#include <cstddef>

// Where the bytes come from: the process's standard input, or a test's text.
struct ByteSource {
    // Reads up to `room` bytes into `buffer`: the count, 0 at the end, -1 on error.
    long long (*read)(void* context, char* buffer, size_t room);
    void* context;
};

enum class LineStatus { kLine, kEnd, kReadError, kNoMemory };

class LineReader {
public:
    static constexpr size_t kDefaultChunk = 1 << 17;

    explicit LineReader(ByteSource source, size_t chunk = kDefaultChunk);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, without its "\n" or "\r\n", with a zero byte written
    // behind it in the reader's buffer. Valid until the next call. A last
    // line without a line break is a line; a lone CR is part of the text.
    LineStatus Next(const char** line, size_t* length);

    // The whole lines held behind the last line taken, each with its "\n",
    // as far as the first that holds a CR or a zero byte (Next strips the
    // one and tells of the other): their length, 0 when the next line is not
    // whole yet or holds one of them. Reads nothing; valid until the next call.
    size_t HeldLines(const char** lines);

    // The same of lines of ASCII alone, as far as the first that holds a
    // byte from 0x80 on too, and of at most `most` bytes: their length, and
    // in `*count` how many they are. Searches only these bytes, once: the
    // lines are taken (TakeLines) as they are found.
    size_t HeldAsciiLines(const char** lines, size_t most, size_t* count);

    // Takes the first `length` bytes that HeldLines handed, whole lines, as
    // one text: their last "\n" becomes the zero behind them. Valid until
    // the next call.
    char* TakeLines(size_t length);

    // Whether the last line holds a zero byte. The buffer is searched for one
    // in stretches of many lines, not line by line.
    bool lineHoldsZero() const { return lineHoldsZero_; }

    // The size of the buffer: the chunk, or more while a longer line is held.
    size_t capacity() const { return capacity_; }

private:
    bool MakeRoom();
    size_t FirstZero(size_t before);

    ByteSource source_;
    size_t chunk_;
    char* buffer_ = nullptr;
    size_t capacity_ = 0;
    size_t start_ = 0;     // the first byte of the line being taken
    size_t scanned_ = 0;   // bytes from start_ on already searched for "\n"
    size_t end_ = 0;       // one past the last byte read
    size_t zeroFree_ = 0;  // bytes from start_ up to this one hold no zero
    size_t heldEnd_ = 0;   // one past the last "\n" before heldStop_, when heldFor_ is end_
    size_t heldStop_ = 0;  // the first zero or CR from where that search began, or end_
    size_t heldFor_ = 0;
    bool lineHoldsZero_ = false;
    bool ended_ = false;
};
