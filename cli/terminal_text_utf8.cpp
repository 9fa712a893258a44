// Linux: the terminal speaks UTF-8.
#include <cstdint>
#include <cstring>

#include "code_page.h"
#include "terminal_text.h"

const char kAnswerLineBreak[] = "\n";

namespace {

constexpr char16_t kUnmappedUnit = 0x30FB;  // what the conversion gives a byte with no character

// Most lines of a log are ASCII, which is the same text in both encodings.
bool IsAscii(const char* text, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (word & 0x8080808080808080ull)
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

}  // namespace

const char* TerminalText::FromTerminal(const char* text, size_t length, size_t* programLength) {
    if (IsAscii(text, length)) {
        *programLength = length;
        return text;
    }
    // One unit per byte at most (a four-byte sequence gives two), then at most
    // two bytes of code page 932 per unit.
    char16_t* units = units_.Room(length + 1);
    if (!units)
        return nullptr;
    size_t unitCount = Utf8ToUtf16(text, units, length + 1) - 1;
    char* program = program_.Room(2 * unitCount + 1);
    if (!program)
        return nullptr;
    *programLength = Utf16ToAnsi(units, program, 2 * unitCount + 1) - 1;
    // A "?" of the input stays one; every other "?" is a character the code page lacks.
    inputDefaultChars += CountByte(program, *programLength, '?') - CountByte(text, length, '?');
    return program;
}

bool TerminalText::ToTerminal(const char* text, size_t length, OutputBuffer& out) {
    if (IsAscii(text, length)) {
        out.Append(text, length);
        return true;
    }
    char16_t* units = units_.Room(length + 1);
    if (!units)
        return false;
    size_t unitCount = AnsiToUtf16(text, units, length + 1) - 1;
    size_t unmapped = 0;
    for (size_t i = 0; i < unitCount; ++i)
        unmapped += units[i] == kUnmappedUnit;
    if (unmapped > 0)
        outputUnmappedBytes += unmapped - CountMiddleDots(text, length);
    size_t room = 3 * unitCount + 1;
    char* utf8 = out.Reserve(room);
    if (!utf8)
        return false;
    out.Commit(Utf16ToUtf8(units, utf8, room) - 1);
    return true;
}

bool TerminalText::Utf8ToTerminal(const char* text, OutputBuffer& out) {
    out.Append(text, std::strlen(text));
    return true;
}
