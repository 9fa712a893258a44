// The native build's stand-in for the platform's code-page conversions: code
// page 932 by the engine's own tables (cp932_table.h), and UTF-8 by hand.
#include <cstdint>

#include "code_page.h"
#include "cp932_table.h"
#include "kernels/kernels.h"
#include "utf8.h"

namespace {

constexpr char16_t kUnmappedUnit = 0x30FB;  // what Windows gives for an unmapped 932 code
constexpr uint16_t kDefaultAnsiChar = '?';

// The bytes Utf16ToAnsi writes for a unit: the default character where code
// page 932 has no form for it.
uint16_t AnsiBytesOf(char16_t unit) {
    const uint16_t bytes = Cp932BytesOf(unit);
    return bytes ? bytes : kDefaultAnsiChar;
}

bool IsSurrogatePair(const char16_t* u) {
    return IsHighSurrogate(u[0]) && IsLowSurrogate(u[1]);
}

}  // namespace

size_t AnsiToUtf16(const char* text, char16_t* out, size_t room) {
    if (room == 0)
        return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t written = 0;
    // One unit per character, and one left for the terminator.
    while (*p && written + 1 < room) {
        char16_t unit;
        if (IsCp932LeadByte(p[0]) && IsCp932TrailByte(p[1])) {
            unit = Cp932PairUnit(p[0], p[1]);
            p += 2;
        } else {
            unit = Cp932SingleUnit(*p);
            ++p;
        }
        out[written++] = unit ? unit : kUnmappedUnit;
    }
    out[written++] = 0;
    return written;
}

size_t Utf16ToAnsi(const char16_t* units, char* out, size_t room) {
    if (room == 0)
        return 0;
    size_t written = 0;
    const char16_t* u = units;
    // While three bytes are left, every character fits, so the room is not
    // tested per character; and both bytes are written whether a code has one
    // or two, the second overwritten by what follows a single byte, since
    // kana, kanji and ASCII alternate unpredictably.
    for (; *u && written + 3 <= room; ++u) {
        const uint16_t bytes = AnsiBytesOf(*u);
        if (IsSurrogatePair(u))
            ++u;  // one character
        out[written] = static_cast<char>(bytes & 0xFF);
        out[written + 1] = static_cast<char>(bytes >> 8);
        // 1 for a second byte, by arithmetic: a comparison here becomes a branch.
        written += 1 + ((bytes + 0xFF00u) >> 16);
    }
    // Close to the end of the room, one character at a time.
    for (; *u; ++u) {
        const uint16_t bytes = AnsiBytesOf(*u);
        if (IsSurrogatePair(u))
            ++u;  // one character
        const size_t length = 1 + (bytes > 0xFF);
        if (written + length >= room)
            break;
        out[written] = static_cast<char>(bytes & 0xFF);
        if (length == 2)
            out[written + 1] = static_cast<char>(bytes >> 8);
        written += length;
    }
    out[written++] = '\0';
    return written;
}

namespace {

// Writes the UTF-8 form of the character at `u` (a unit, or a surrogate pair)
// if it fits beside the terminator; returns the units it took, 0 when the room
// ran out.
size_t PutUtf8Character(const char16_t* u, char* out, size_t room, size_t& written) {
    uint32_t code = u[0];
    size_t units = 1;
    if (IsSurrogatePair(u)) {
        code = JoinSurrogates(code, u[1]);
        units = 2;
    } else if (IsSurrogate(code)) {
        code = kReplacementCharacter;  // a lone surrogate has no UTF-8 form
    }
    const size_t length = Utf8LengthOf(code);
    if (written + length >= room)
        return 0;
    WriteUtf8(code, out + written);
    written += length;
    return units;
}

}  // namespace

size_t Utf16ToUtf8(const char16_t* units, char* out, size_t room) {
    if (room == 0)
        return 0;
    size_t written = 0;
    for (const char16_t* u = units; *u;) {
        const uint32_t code = *u;
        if (written + 4 <= room && !IsSurrogate(code)) {
            // One to three bytes without a branch on the length, since ASCII,
            // kana and kanji alternate unpredictably: the bytes are computed
            // from the count of continuation bytes, and those past the length
            // are overwritten by what follows.
            static const uint8_t kLeadMarks[3] = {0x00, 0xC0, 0xE0};
            const unsigned continuations = (code >= 0x80) + (code >= 0x800);
            out[written] =
                static_cast<char>(code >> (6 * continuations) | kLeadMarks[continuations]);
            out[written + 1] =
                static_cast<char>(0x80 | ((code >> (continuations == 2 ? 6 : 0)) & 0x3F));
            out[written + 2] = static_cast<char>(0x80 | (code & 0x3F));
            written += 1 + continuations;
            ++u;
            continue;
        }
        const size_t taken = PutUtf8Character(u, out, room, written);
        if (taken == 0)
            break;
        u += taken;
    }
    out[written++] = '\0';
    return written;
}

size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room) {
    return kernels::chosen::Utf8ToUtf16(text, out, room);
}
