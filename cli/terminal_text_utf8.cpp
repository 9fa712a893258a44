// Linux: the terminal speaks UTF-8. A text goes through the tables of
// terminal_tables.h in one pass; one they do not cover (a four-byte or broken
// UTF-8 sequence) goes through the engine's conversions by way of UTF-16.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset.h"
#include "code_page.h"
#include "terminal_tables.h"
#include "terminal_text.h"

const char kAnswerLineBreak[] = "\n";
const size_t kAnswerLineBreakLength = sizeof kAnswerLineBreak - 1;

namespace {

constexpr char16_t kUnmappedUnit = 0x30FB;  // what the conversion gives a byte with no character

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;
// An answer is converted and written in pieces of this many bytes, so that a
// long one needs no more output buffer than a short one.
constexpr size_t kPieceBytes = 64 * 1024;

uint64_t WordAt(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Not zero when any of a word's bytes is zero or 0x80 and above. (Without a
// zero byte nothing borrows, and b - 1 has its high bit only from b = 0x81 on.)
uint64_t ZeroOrHighBits(uint64_t word) {
    return ((word - kLowBits) | word) & kHighBits;
}

// Most lines of a log are ASCII, which is the same text in both encodings.
// Looked at four words at a time, which the compiler may do in one vector.
bool IsAscii(const char* text, size_t length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        if ((WordAt(bytes + i) | WordAt(bytes + i + 8) | WordAt(bytes + i + 16) |
             WordAt(bytes + i + 24)) &
            kHighBits)
            return false;
    }
    for (; i + 8 <= length; i += 8) {
        if (WordAt(bytes + i) & kHighBits)
            return false;
    }
    for (; i < length; ++i)
        if (static_cast<uint8_t>(text[i]) & 0x80)
            return false;
    return true;
}

// Counts a byte that is rare in the texts, such as "?".
size_t CountByte(const char* text, size_t length, char byte) {
    size_t count = 0;
    for (const char* end = text + length;
         (text = static_cast<const char*>(std::memchr(text, byte, end - text))); ++text)
        ++count;
    return count;
}

bool IsSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool IsLeadByte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrailByte(uint8_t c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// The katakana middle dot, 0x81 0x45, is the one character whose own unit is
// U+30FB; every other U+30FB that the conversion gives stands for bytes that
// form no character.
size_t CountMiddleDots(const char* text, size_t length) {
    size_t count = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (IsLeadByte(c) && i + 1 < length && IsTrailByte(static_cast<uint8_t>(text[i + 1]))) {
            count += c == 0x81 && text[i + 1] == 0x45;
            ++i;
        }
    }
    return count;
}

// Through UTF-16 with the engine's conversions: any text.
const char* FromTerminalThroughUnits(const char* text, size_t length, size_t* programLength,
                                     GrowableBuffer<char16_t>& unitBuffer,
                                     GrowableBuffer<char>& programBuffer, uint64_t* defaults) {
    // One unit per byte at most (a four-byte sequence gives two), then at most
    // two bytes of code page 932 per unit.
    char16_t* units = unitBuffer.Room(length + 1);
    if (!units)
        return nullptr;
    size_t unitCount = Utf8ToUtf16(text, units, length + 1) - 1;
    char* program = programBuffer.Room(2 * unitCount + 1);
    if (!program)
        return nullptr;
    *programLength = Utf16ToAnsi(units, program, 2 * unitCount + 1) - 1;
    // A "?" of the input stays one; every other "?" is a character the code page lacks.
    *defaults += CountByte(program, *programLength, '?') - CountByte(text, length, '?');
    return program;
}

// Writes a code page 932 code of the table: one byte or a pair. A "?" there
// is a character the code page lacks, and is counted.
char* PutCode(uint16_t code, char* out, uint64_t& lacked) {
    if (code < 0x100) {
        *out++ = static_cast<char>(code);
        lacked += code == '?';
        return out;
    }
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return out + 2;
}

// Through the table, for texts of ASCII and two- and three-byte UTF-8 forms,
// which give at most as many bytes as they have. False, with nothing counted,
// at any other form.
bool FromTerminalByTable(const uint16_t* table, const char* text, size_t length, char* program,
                         size_t* programLength, uint64_t* defaults) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* end = p + length;
    char* out = program;
    uint64_t lacked = 0;
    // While three bytes are left, a form is told by one mask of its first three.
    while (end - p >= 3) {
        const uint32_t c = p[0];
        if (!(c & 0x80)) {
            if (end - p >= 8 && !(WordAt(p) & kHighBits)) {
                std::memcpy(out, p, 8);
                out += 8;
                p += 8;
            } else {
                *out++ = static_cast<char>(c);
                ++p;
            }
            continue;
        }
        const uint32_t bytes =
            c | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
        uint32_t unit;
        if ((bytes & 0xC0C0F0) == 0x8080E0) {  // 1110xxxx 10xxxxxx 10xxxxxx
            unit = (c & 0x0F) << 12 | (bytes >> 2 & 0xFC0) | (bytes >> 16 & 0x3F);
            if (unit < 0x800 || IsSurrogate(unit))
                return false;
            p += 3;
        } else if ((bytes & 0xC0E0) == 0x80C0 &&
                   (c & 0x1E) != 0) {  // 110xxxxx 10xxxxxx, not C0 or C1
            unit = (c & 0x1F) << 6 | (bytes >> 8 & 0x3F);
            p += 2;
        } else {
            return false;
        }
        out = PutCode(table[unit], out, lacked);
    }
    // The last bytes: p[1] and p[2] are read only while the bytes before them
    // continue a form, so never beyond the zero behind the text.
    while (p < end) {
        const uint8_t c = *p;
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            ++p;
            continue;
        }
        uint32_t unit;
        if (c >= 0xC2 && c <= 0xDF && (p[1] & 0xC0) == 0x80) {
            unit = (c & 0x1Fu) << 6 | (p[1] & 0x3Fu);
            p += 2;
        } else if ((c & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            unit = (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (unit < 0x800 || IsSurrogate(unit))
                return false;
            p += 3;
        } else {
            return false;
        }
        out = PutCode(table[unit], out, lacked);
    }
    *out = '\0';
    *programLength = static_cast<size_t>(out - program);
    *defaults += lacked;
    return true;
}

// Through UTF-16 with the engine's conversions: any text.
bool ToTerminalThroughUnits(const char* text, size_t length, OutputBuffer& out,
                            GrowableBuffer<char16_t>& unitBuffer, uint64_t* unmappedBytes) {
    if (IsAscii(text, length)) {
        out.Append(text, length);
        return true;
    }
    char16_t* units = unitBuffer.Room(length + 1);
    if (!units)
        return false;
    size_t unitCount = AnsiToUtf16(text, units, length + 1) - 1;
    size_t unmapped = 0;
    for (size_t i = 0; i < unitCount; ++i)
        unmapped += units[i] == kUnmappedUnit;
    if (unmapped > 0)
        *unmappedBytes += unmapped - CountMiddleDots(text, length);
    size_t room = 3 * unitCount + 1;
    char* utf8 = out.Reserve(room);
    if (!utf8)
        return false;
    out.Commit(Utf16ToUtf8(units, utf8, room) - 1);
    return true;
}

void PutEntry(uint32_t entry, char* out) {
    std::memcpy(out, &entry, 4);  // little-endian: the bytes first, the length behind them
}

// Code page 932 text through the table, as ToTerminal writes it, up to
// `stop` or a zero byte, where `p` is left. Whether a byte begins a pair is told by the small table
// of pair classes, so that the next character is not kept waiting for the large table's entry of
// this one. A pair may end one byte beyond `stop`, which is at most the end of the text. Writes up
// to three bytes per byte and one more that the next character overwrites.
char* Cp932ToUtf8ByTable(const uint32_t* table, const uint8_t* classes, const uint8_t*& p,
                         const uint8_t* stop, char* d, uint64_t* unmapped) {
    using namespace cp932_to_utf8;
    using namespace cp932_pairs;
    uint64_t count = 0;
    while (p < stop) {
        const uint8_t c = p[0];
        if (c < 0x80) {
            if (c == 0)
                break;  // the end of the reading
            *d++ = static_cast<char>(c);
            ++p;
            continue;
        }
        uint32_t entry;
        if ((classes[c] & kPairLead) && (classes[p[1]] & kPairTrail)) {
            entry = table[PairIndex(c, p[1])];
            p += 2;
        } else {
            entry = table[c];
            p += 1;
        }
        PutEntry(entry, d);
        d += LengthOf(entry);
        count += (entry & kUnmappedEntry) != 0;
    }
    *unmapped += count;
    return d;
}

// Writes the terminal form of one UTF-16 unit by the table of
// unit_to_terminal and counts what its reading lacked; false, with nothing
// written, for a unit with no form of its own (a surrogate, or a code that
// depends on the next).
bool PutUnit(const uint32_t* table, uint32_t unit, char*& d, uint64_t& lacked, uint64_t& unmapped) {
    using namespace cp932_to_utf8;
    const uint32_t entry = table[unit];
    if (LengthOf(entry) == 0)
        return false;
    PutEntry(entry, d);
    d += LengthOf(entry);
    lacked += (entry & unit_to_terminal::kLackedEntry) != 0;
    unmapped += (entry & kUnmappedEntry) != 0;
    return true;
}

// The UTF8 reading of decoded bytes up to `end` or a zero byte, made and
// written in one pass by the table of unit_to_terminal. Null, with nothing counted, at a form the
// table does not hold (broken or four-byte UTF-8). p[1] and p[2] are read only behind a byte of a
// form, so at most one byte beyond the zero behind the text.
char* Utf8ReadingByTable(const uint32_t* table, const uint8_t* p, const uint8_t* end, char* d,
                         uint64_t* lacked, uint64_t* unmapped) {
    using namespace cp932_to_utf8;
    uint64_t lackedCount = 0, unmappedCount = 0;
    while (p < end) {
        if (end - p >= 8 && !ZeroOrHighBits(WordAt(p))) {
            std::memcpy(d, p, 8);
            d += 8;
            p += 8;
            continue;
        }
        const uint32_t c = *p;
        if (c < 0x80) {
            if (c == 0)
                break;  // the end of the reading
            *d++ = static_cast<char>(c);
            ++p;
            continue;
        }
        const uint32_t b1 = p[1], b2 = p[2];
        uint32_t unit;
        if ((c & 0xF0) == 0xE0 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            unit = (c & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
            if (unit < 0x800)
                return nullptr;
            p += 3;
        } else if (c >= 0xC2 && c <= 0xDF && (b1 & 0xC0) == 0x80) {
            unit = (c & 0x1F) << 6 | (b1 & 0x3F);
            p += 2;
        } else {
            return nullptr;
        }
        if (!PutUnit(table, unit, d, lackedCount, unmappedCount))
            return nullptr;
    }
    *lacked += lackedCount;
    *unmapped += unmappedCount;
    return d;
}

// The byte of the form at `q`, which is before the text's end, moving past
// it; false at a form the tables lack. q[2] is read only when q[1] is a
// character, so never beyond the zero behind the text.
bool NextByte(const EscapeTables& escapes, const uint8_t*& q, uint32_t* byte) {
    const uint32_t c = q[0];
    if (c != '%') {
        *byte = escapes.plain[c];
        q += 1;
        return true;
    }
    if (q[1] == 0)
        return false;
    const uint32_t entry = escapes.escape[q[1] | q[2] << 8];
    if (!(entry & EscapeTables::kWhole))
        return false;
    *byte = entry & 0xFF;
    q += 3;
    return true;
}

// The SJIS reading of an escaped text, decoded and written in one pass as
// the decoding and Cp932ToUtf8ByTable would. Null at a form the escape
// tables lack.
char* SjisEscapesByTable(const EscapeTables& escapes, const uint32_t* table, const uint8_t* classes,
                         const uint8_t* q, const uint8_t* end, char* d, uint64_t* unmapped) {
    using namespace cp932_to_utf8;
    using namespace cp932_pairs;
    uint64_t count = 0;
    while (q < end) {
        uint32_t byte;
        if (!NextByte(escapes, q, &byte))
            return nullptr;
        if (byte < 0x80) {
            if (byte == 0)
                break;  // the end of the reading
            *d++ = static_cast<char>(byte);
            continue;
        }
        uint32_t entry = table[byte];
        if ((classes[byte] & kPairLead) && q < end) {
            const uint8_t* after = q;
            uint32_t next;
            if (!NextByte(escapes, after, &next))
                return nullptr;
            if (classes[next] & kPairTrail) {
                entry = table[PairIndex(static_cast<uint8_t>(byte), static_cast<uint8_t>(next))];
                q = after;
            }
        }
        PutEntry(entry, d);
        d += LengthOf(entry);
        count += (entry & kUnmappedEntry) != 0;
    }
    *unmapped += count;
    return d;
}

// The continuation byte of a UTF-8 form at `q`; false at the text's end, at
// a form the escape tables lack or at a byte that continues nothing.
bool NextContinuation(const EscapeTables& escapes, const uint8_t*& q, const uint8_t* end,
                      uint32_t* byte) {
    return q < end && NextByte(escapes, q, byte) && (*byte & 0xC0) == 0x80;
}

// The UTF8 reading of an escaped text, decoded and written in one pass as
// the decoding and Utf8ReadingByTable would. Null at a form either table
// lacks.
char* Utf8EscapesByTable(const EscapeTables& escapes, const uint32_t* table, const uint8_t* q,
                         const uint8_t* end, char* d, uint64_t* lacked, uint64_t* unmapped) {
    using namespace cp932_to_utf8;
    uint64_t lackedCount = 0, unmappedCount = 0;
    while (q < end) {
        uint32_t c;
        if (!NextByte(escapes, q, &c))
            return nullptr;
        if (c < 0x80) {
            if (c == 0)
                break;  // the end of the reading
            *d++ = static_cast<char>(c);
            continue;
        }
        uint32_t unit, b1, b2;
        if ((c & 0xF0) == 0xE0) {
            if (!NextContinuation(escapes, q, end, &b1) || !NextContinuation(escapes, q, end, &b2))
                return nullptr;
            unit = (c & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
            if (unit < 0x800)
                return nullptr;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!NextContinuation(escapes, q, end, &b1))
                return nullptr;
            unit = (c & 0x1F) << 6 | (b1 & 0x3F);
        } else {
            return nullptr;
        }
        if (!PutUnit(table, unit, d, lackedCount, unmappedCount))
            return nullptr;
    }
    *lacked += lackedCount;
    *unmapped += unmappedCount;
    return d;
}

}  // namespace

const EscapeTables* TerminalText::Escapes() {
    if (escapesState_ == TableState::kUnfilled) {
        EscapeTables* tables = escapes_.Room(1);
        if (!tables)
            return nullptr;
        escapesState_ = FillEscapeTables(tables) ? TableState::kReady : TableState::kUnusable;
    }
    return escapesState_ == TableState::kReady ? escapes_.data() : nullptr;
}

bool TerminalText::EscapedReadingToTerminal(CharsetIndex charset, const char* text, size_t length,
                                            OutputBuffer& out, uint64_t* lacked) {
    // Written whole, since a form the tables lack may come at the end; every
    // character gives one byte at most, which gives three at most.
    if (length > kPieceBytes || (charset != kCharsetSjis && charset != kCharsetUtf8))
        return false;
    const EscapeTables* escapes = Escapes();
    const uint32_t* table = charset == kCharsetSjis ? Cp932ToUtf8Table() : UnitToTerminalTable();
    if (!escapes || !table || (charset == kCharsetSjis && !pairClassesReady_))
        return false;
    char* const start = out.Reserve(3 * length + 4);
    if (!start)
        return false;
    const uint8_t* q = reinterpret_cast<const uint8_t*>(text);
    uint64_t unmapped = 0;
    char* const d =
        charset == kCharsetSjis
            ? SjisEscapesByTable(*escapes, table, pairClasses_, q, q + length, start, &unmapped)
            : Utf8EscapesByTable(*escapes, table, q, q + length, start, lacked, &unmapped);
    if (!d)
        return false;
    outputUnmappedBytes += unmapped;
    out.Commit(static_cast<size_t>(d - start));
    return true;
}

const uint32_t* TerminalText::UnitToTerminalTable() {
    if (unitToTerminalState_ == TableState::kUnfilled) {
        const uint16_t* unitToCp932 = UnitToCp932Table();
        const uint32_t* cp932ToUtf8 = Cp932ToUtf8Table();
        if (unitToCp932State_ == TableState::kUnusable ||
            cp932ToUtf8State_ == TableState::kUnusable) {
            unitToTerminalState_ = TableState::kUnusable;
            return nullptr;
        }
        uint32_t* table = unitToTerminal_.Room(0x10000);
        if (!unitToCp932 || !cp932ToUtf8 || !table)
            return nullptr;  // tried again at the next text
        FillUnitToTerminal(unitToCp932, cp932ToUtf8, table);
        unitToTerminalState_ = TableState::kReady;
    }
    return unitToTerminalState_ == TableState::kReady ? unitToTerminal_.data() : nullptr;
}

bool TerminalText::WritesReadingsOf(CharsetIndex charset) const {
    return charset == kCharsetSjis || charset == kCharsetUtf8;
}

bool TerminalText::ReadingToTerminal(CharsetIndex charset, const char* decoded, size_t length,
                                     OutputBuffer& out, uint64_t* lacked) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(decoded);
    const uint8_t* const end = p + length;
    if (charset == kCharsetSjis) {
        // The reading is the bytes themselves.
        const uint32_t* table = Cp932ToUtf8Table();
        if (!table || !pairClassesReady_)
            return false;
        while (p < end && *p) {
            const uint8_t* const stop = p + std::min(static_cast<size_t>(end - p), kPieceBytes);
            char* const start = out.Reserve(3 * static_cast<size_t>(stop - p) + 4);
            if (!start)
                return false;  // only at the first piece: a later one is never larger
            out.Commit(static_cast<size_t>(
                Cp932ToUtf8ByTable(table, pairClasses_, p, stop, start, &outputUnmappedBytes) -
                start));
        }
        return true;
    }
    if (charset != kCharsetUtf8)
        return false;
    const uint32_t* table = UnitToTerminalTable();
    // Written whole, since a form the table lacks may come at the end: every
    // byte gives one and a half at most (a two-byte form, three).
    char* const start = table ? out.Reserve(length + length / 2 + 4) : nullptr;
    if (!start)
        return false;
    char* const d = Utf8ReadingByTable(table, p, end, start, lacked, &outputUnmappedBytes);
    if (!d)
        return false;
    out.Commit(static_cast<size_t>(d - start));
    return true;
}

const uint32_t* TerminalText::Cp932ToUtf8Table() {
    if (cp932ToUtf8State_ == TableState::kUnfilled) {
        uint32_t* table = cp932ToUtf8_.Room(cp932_to_utf8::kEntries);
        if (!table)
            return nullptr;  // tried again at the next text
        cp932ToUtf8State_ = FillCp932ToUtf8(table) ? TableState::kReady : TableState::kUnusable;
        pairClassesReady_ =
            cp932ToUtf8State_ == TableState::kReady && FillPairClasses(table, pairClasses_);
    }
    return cp932ToUtf8State_ == TableState::kReady ? cp932ToUtf8_.data() : nullptr;
}

const uint16_t* TerminalText::UnitToCp932Table() {
    if (unitToCp932State_ == TableState::kUnfilled) {
        uint16_t* table = unitToCp932_.Room(0x10000);
        if (!table)
            return nullptr;
        unitToCp932State_ = FillUnitToCp932(table) ? TableState::kReady : TableState::kUnusable;
    }
    return unitToCp932State_ == TableState::kReady ? unitToCp932_.data() : nullptr;
}

const char* TerminalText::FromTerminal(const char* text, size_t length, size_t* programLength) {
    if (IsAscii(text, length)) {
        *programLength = length;
        return text;
    }
    if (const uint16_t* table = UnitToCp932Table()) {
        char* program = program_.Room(length + 1);
        if (!program)
            return nullptr;
        if (FromTerminalByTable(table, text, length, program, programLength, &inputDefaultChars))
            return program;
    }
    return FromTerminalThroughUnits(text, length, programLength, units_, program_,
                                    &inputDefaultChars);
}

// A program text holds no zero byte before its end, since every piece of an
// answer is a zero-terminated text. Should one come all the same, the text is
// written as the conversion through UTF-16 writes it: whole when all of it is
// ASCII, else up to the zero.
bool TerminalText::ToTerminal(const char* text, size_t length, OutputBuffer& out) {
    using namespace cp932_to_utf8;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* const end = p + length;
    const uint32_t* table = nullptr;  // taken at the first byte beyond ASCII
    uint64_t unmapped = 0;
    while (p < end) {
        const uint8_t* const pieceStart = p;
        const uint8_t* const stop = p + std::min(static_cast<size_t>(end - p), kPieceBytes);
        // A pair may end one byte beyond the stop; every byte gives three at most.
        char* const start = out.Reserve(3 * static_cast<size_t>(stop - p) + 3);
        if (!start)
            return false;
        char* d = start;
        while (p < stop) {
            if (stop - p >= 8 && !ZeroOrHighBits(WordAt(p))) {
                std::memcpy(d, p, 8);
                d += 8;
                p += 8;
                // A long run of ASCII, such as the escapes that encode
                // writes, goes on four words at a time.
                while (stop - p >= 32 &&
                       !(ZeroOrHighBits(WordAt(p)) | ZeroOrHighBits(WordAt(p + 8)) |
                         ZeroOrHighBits(WordAt(p + 16)) | ZeroOrHighBits(WordAt(p + 24)))) {
                    std::memcpy(d, p, 32);
                    d += 32;
                    p += 32;
                }
                continue;
            }
            const uint8_t c = *p;
            if (c == 0) {
                out.Commit(static_cast<size_t>(d - start));
                bool asciiSoFar = table == nullptr;
                if (asciiSoFar &&
                    IsAscii(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)))
                    out.Append(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
                outputUnmappedBytes += unmapped;
                return true;
            }
            if (c < 0x80) {
                *d++ = static_cast<char>(c);
                ++p;
                continue;
            }
            if (!table && !(table = Cp932ToUtf8Table())) {
                // All before this piece was ASCII and is written; the rest
                // starts a character.
                return ToTerminalThroughUnits(reinterpret_cast<const char*>(pieceStart),
                                              static_cast<size_t>(end - pieceStart), out, units_,
                                              &outputUnmappedBytes);
            }
            // p[1] is at most the zero behind the text.
            uint32_t entry = table[PairIndex(c, p[1])];
            if (entry & kPairEntry) {
                p += 2;
            } else {
                entry = table[c];
                p += 1;
            }
            d[0] = static_cast<char>(entry);
            d[1] = static_cast<char>(entry >> 8);
            d[2] = static_cast<char>(entry >> 16);
            d += LengthOf(entry);
            unmapped += (entry & kUnmappedEntry) != 0;
        }
        out.Commit(static_cast<size_t>(d - start));
    }
    outputUnmappedBytes += unmapped;
    return true;
}

bool TerminalText::Utf8ToTerminal(const char* text, OutputBuffer& out) {
    out.Append(text, std::strlen(text));
    return true;
}
