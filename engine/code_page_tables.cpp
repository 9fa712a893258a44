// The native build's stand-in for the platform's code-page conversions: code
// page 932 by the engine's own tables (cp932_table.h), and UTF-8 by hand.
#include <cstdint>
#include <cstring>

#include "code_page.h"
#include "cp932_table.h"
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
    return u[0] >= 0xD800 && u[0] <= 0xDBFF && u[1] >= 0xDC00 && u[1] <= 0xDFFF;
}

// Appends one unit if it fits beside the terminator; false when room ran out.
template <typename Unit>
bool Put(Unit* out, size_t room, size_t& written, Unit value) {
    if (written + 1 >= room)
        return false;
    out[written++] = value;
    return true;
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
    if (code >= 0xD800 && code <= 0xDBFF && u[1] >= 0xDC00 && u[1] <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (u[1] - 0xDC00);
        units = 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
        code = kReplacementCharacter;  // a lone surrogate has no UTF-8 form
    }
    const size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    if (written + length >= room)
        return 0;
    WriteUtf8(code, out + written);
    written += length;
    return units;
}

bool IsSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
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

namespace {

#if defined(__SSE2__)
// Decodes a block of 16 bytes when it holds only the common forms of
// Japanese text (CommonUtf8Forms). Returns the bytes it took, 0 for a block
// it leaves to the byte-by-byte decoder. Each character's unit is computed at
// its first byte's place, then the units are gathered in order, with no
// branch on the kind or the number of characters.
size_t Utf8BlockToUtf16(const uint8_t* p, char16_t* out, size_t& written) {
    Utf8Block block;
    if (!CommonUtf8Forms(p, &block))
        return 0;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Units for every place as a first byte: the byte itself where it is
    // ASCII, else the three-byte form from it and the two bytes after it.
    const __m128i zero = _mm_setzero_si128();
    const __m128i second = _mm_srli_si128(bytes, 1);
    const __m128i third = _mm_srli_si128(bytes, 2);
    alignas(16) uint16_t units[kUtf8Block];
    for (int half = 0; half < 2; ++half) {
        const __m128i b0 = half ? _mm_unpackhi_epi8(bytes, zero) : _mm_unpacklo_epi8(bytes, zero);
        const __m128i b1 = half ? _mm_unpackhi_epi8(second, zero) : _mm_unpacklo_epi8(second, zero);
        const __m128i b2 = half ? _mm_unpackhi_epi8(third, zero) : _mm_unpacklo_epi8(third, zero);
        const __m128i six = _mm_set1_epi16(0x3F);
        const __m128i form =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, _mm_set1_epi16(0x0F)), 12),
                                      _mm_slli_epi16(_mm_and_si128(b1, six), 6)),
                         _mm_and_si128(b2, six));
        const __m128i isAscii = _mm_cmplt_epi16(b0, _mm_set1_epi16(0x80));
        const __m128i unit =
            _mm_or_si128(_mm_and_si128(isAscii, b0), _mm_andnot_si128(isAscii, form));
        _mm_store_si128(reinterpret_cast<__m128i*>(units + 8 * half), unit);
    }
    // Every place is written and only first bytes move on, so that the loop
    // runs the same 16 steps whatever the block holds.
    const unsigned starts = block.starts;
#pragma GCC unroll 16
    for (unsigned i = 0; i < kUtf8Block; ++i) {
        out[written] = units[i];
        written += starts >> i & 1;
    }
    return block.taken;
}
#endif

}  // namespace

// Decodes the longest valid sequence at p. A byte that can begin no form is
// one U+FFFD, and so is each longest start of a form that stops short.
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room) {
    if (room == 0)
        return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t written = 0;
#if defined(__SSE2__)
    // Blocks while 16 bytes of text and more than 16 units of room are left;
    // after a block that does not qualify, its bytes one by one.
    const uint8_t* const end = p + std::strlen(text);
    const uint8_t* nextBlock = p;
#endif
    while (*p) {
#if defined(__SSE2__)
        if (p >= nextBlock && static_cast<size_t>(end - p) >= kUtf8Block &&
            written + kUtf8Block < room) {
            const size_t taken = Utf8BlockToUtf16(p, out, written);
            p += taken;
            if (taken)
                continue;
            nextBlock = p + kUtf8Block;
        }
#endif
        uint8_t c = *p;
        // While three units are left, every character fits, so the room is
        // not tested per character; the common three-byte form comes first.
        if (written + 3 <= room) {
            if (c < 0x80) {
                out[written++] = c;
                ++p;
                continue;
            }
            if ((c & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
                uint32_t value = (c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                if (value >= 0x800 && (value < 0xD800 || value > 0xDFFF)) {
                    out[written++] = static_cast<char16_t>(value);
                    p += 3;
                    continue;
                }
            }
        }
        // A form cut short (the end of the text is no continuation byte) is
        // one U+FFFD for all of its bytes, the practice that Unicode
        // recommends and the platform follows: "%E3%81" cut from an address
        // reads as one character.
        const Utf8Character character = NextUtf8Character(p, SIZE_MAX);
        const uint32_t code = character.code;
        if (code >= 0x10000) {
            if (written + 2 >= room)
                break;
            out[written++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out[written++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (!Put(out, room, written, static_cast<char16_t>(code))) {
            break;
        }
        p += character.length;
    }
    out[written++] = 0;
    return written;
}
