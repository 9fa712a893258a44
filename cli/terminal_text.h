// The edge between the terminal's text and the program's own text, which is
// code page 932 as in the desktop program. On Windows the terminal's text is
// that code page, and bytes pass as they are. On Linux it is UTF-8, converted
// at this edge with the engine's own code-page conversions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"
#include "escape_tables.h"
#include "growable_buffer.h"
#include "output_buffer.h"

// The line break that ends each answer and each labelled reading: the
// program's "\r\n" on Windows, "\n" on Linux.
extern const char kAnswerLineBreak[];
extern const size_t kAnswerLineBreakLength;

class TerminalText {
public:
    // The program's text for a terminal text of `length` bytes with a zero
    // byte behind them and none among them: `text` itself when nothing needs
    // converting, else zero-terminated in a buffer of this object, valid until
    // the next call. Null when memory ran out.
    const char* FromTerminal(const char* text, size_t length, size_t* programLength);

    // Appends the terminal's form of a zero-terminated program text of
    // `length` bytes. False when memory ran out.
    bool ToTerminal(const char* text, size_t length, OutputBuffer& out);

    // Whether ReadingToTerminal may write a single reading in `charset`.
    bool WritesReadingsOf(CharsetIndex charset) const;

    // Appends the terminal's form of the reading in `charset` of `length`
    // percent-decoded bytes (with a zero and one more byte behind them), as
    // the engine's reading and ToTerminal would give it; the reading ends at
    // the first zero. Adds the characters code page 932 lacks to `*lacked`.
    // False, with nothing written or counted, for bytes of a form that the
    // tables do not hold, or when memory ran out: the engine is then to make
    // the reading.
    bool ReadingToTerminal(CharsetIndex charset, const char* decoded, size_t length,
                           OutputBuffer& out, uint64_t* lacked);

    // The same for an escaped text of `length` bytes, with a zero behind them
    // and none among them, decoded as the engine's PercentDecode decodes it
    // in the same pass. False, with nothing written or counted, for a text
    // longer than a piece or holding a form that only the engine decodes.
    bool EscapedReadingToTerminal(CharsetIndex charset, const char* text, size_t length,
                                  OutputBuffer& out, uint64_t* lacked);

    // Appends a UTF-8 text of this program's own (the help) in the terminal's
    // form, each "\n" as kAnswerLineBreak.
    bool Utf8ToTerminal(const char* text, OutputBuffer& out);

    // Input characters that code page 932 lacks (or bytes that are no UTF-8),
    // which the conversion read as "?".
    uint64_t inputDefaultChars = 0;
    // Bytes of program text that form no character of code page 932, which
    // the conversion wrote as the character U+30FB, as Windows reads them.
    uint64_t outputUnmappedBytes = 0;

private:
    // Linux: the tables of terminal_tables.h, filled when a text first needs
    // one; null when the engine's conversions could not be put in a table.
    const uint32_t* Cp932ToUtf8Table();
    const uint16_t* UnitToCp932Table();
    const uint32_t* UnitToTerminalTable();
    const EscapeTables* Escapes();

    GrowableBuffer<char16_t> units_;
    GrowableBuffer<char> program_;
    GrowableBuffer<uint32_t> cp932ToUtf8_;
    GrowableBuffer<uint16_t> unitToCp932_;
    GrowableBuffer<uint32_t> unitToTerminal_;
    GrowableBuffer<EscapeTables> escapes_;
    uint8_t pairClasses_[256] = {};  // of cp932_pairs, filled with cp932ToUtf8_
    bool pairClassesReady_ = false;
    enum class TableState : uint8_t { kUnfilled, kReady, kUnusable };
    TableState cp932ToUtf8State_ = TableState::kUnfilled;
    TableState unitToCp932State_ = TableState::kUnfilled;
    TableState unitToTerminalState_ = TableState::kUnfilled;
    TableState escapesState_ = TableState::kUnfilled;
};
