// The native build's stand-in for the platform's code-page conversions: two
// tables filled once from iconv's CP932, and UTF-8 by hand. Tables keep the
// per-character cost at a lookup, where an iconv call per character would not.
#include <iconv.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "code_page.h"

namespace {

constexpr char16_t kUnmappedUnit = 0x30FB;  // what Windows gives for an unmapped 932 code
constexpr char16_t kReplacementUnit = 0xFFFD;
constexpr char kDefaultAnsiChar = '?';

bool IsLeadByte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrailByte(uint8_t c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Converts one short code-page-932 sequence to one UTF-16 unit, or 0.
char16_t ConvertWithIconv(iconv_t cd, const char* bytes, size_t length) {
    char16_t units[4] = {};
    char* in = const_cast<char*>(bytes);
    char* out = reinterpret_cast<char*>(units);
    size_t inLeft = length, outLeft = sizeof units;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return 0;
    if (sizeof units - outLeft != 2)
        return 0;  // no BMP character of its own
    return units[0];
}

struct Cp932Tables {
    char16_t single[256];  // unit of each single byte, 0 for lead bytes and gaps
    char16_t pair[65536];  // unit of each lead-trail pair, 0 where unmapped
    // The 932 bytes of each BMP unit in the order they are written: the first
    // in the low half, the second in the high half, or 0 there for a single
    // byte (no second byte is 0); the default character where unmapped.
    uint16_t fromUnit[65536];

    Cp932Tables() : single(), pair(), fromUnit() {
        for (uint16_t& bytes : fromUnit)
            bytes = static_cast<uint8_t>(kDefaultAnsiChar);
        iconv_t toUnicode = iconv_open("UTF-16LE", "CP932");
        for (int c = 1; c < 256; ++c) {
            if (IsLeadByte(c))
                continue;
            char byte = static_cast<char>(c);
            single[c] = c < 0x80 ? static_cast<char16_t>(c)  // as the platform has it
                                 : ConvertWithIconv(toUnicode, &byte, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrailByte(trail))
                    continue;
                char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pair[lead << 8 | trail] = ConvertWithIconv(toUnicode, bytes, 2);
            }
        }
        iconv_close(toUnicode);

        // The reverse direction takes iconv's own choice among duplicate codes.
        iconv_t fromUnicode = iconv_open("CP932", "UTF-16LE");
        for (uint32_t unit = 1; unit < 0x10000; ++unit) {
            if (unit >= 0xD800 && unit <= 0xDFFF)
                continue;
            char16_t source = static_cast<char16_t>(unit);
            unsigned char bytes[4] = {};
            char* in = reinterpret_cast<char*>(&source);
            char* out = reinterpret_cast<char*>(bytes);
            size_t inLeft = 2, outLeft = sizeof bytes;
            iconv(fromUnicode, nullptr, nullptr, nullptr, nullptr);
            if (iconv(fromUnicode, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
                continue;
            size_t written = sizeof bytes - outLeft;
            if (written == 1)
                fromUnit[unit] = bytes[0];
            if (written == 2)
                fromUnit[unit] = static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
        }
        iconv_close(fromUnicode);
    }
};

const Cp932Tables& Tables() {
    static const Cp932Tables* tables =
        new Cp932Tables();  // built on first use, kept for the process
    return *tables;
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
    const Cp932Tables& tables = Tables();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t written = 0;
    // One unit per character, and one left for the terminator.
    while (*p && written + 1 < room) {
        char16_t unit;
        if (IsLeadByte(p[0]) && IsTrailByte(p[1])) {
            unit = tables.pair[p[0] << 8 | p[1]];
            p += 2;
        } else {
            unit = tables.single[*p];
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
    const Cp932Tables& tables = Tables();
    size_t written = 0;
    const char16_t* u = units;
    // While three bytes are left, every character fits, so the room is not
    // tested per character; and both bytes are written whether a code has one
    // or two, the second overwritten by what follows a single byte, since
    // kana, kanji and ASCII alternate unpredictably.
    for (; *u && written + 3 <= room; ++u) {
        const uint16_t bytes = tables.fromUnit[*u];
        if (IsSurrogatePair(u))
            ++u;  // one character
        out[written] = static_cast<char>(bytes & 0xFF);
        out[written + 1] = static_cast<char>(bytes >> 8);
        // 1 for a second byte, by arithmetic: a comparison here becomes a branch.
        written += 1 + ((bytes + 0xFF00u) >> 16);
    }
    // Close to the end of the room, one character at a time.
    for (; *u; ++u) {
        const uint16_t bytes = tables.fromUnit[*u];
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
        code = kReplacementUnit;  // a lone surrogate has no UTF-8 form
    }
    const size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    if (written + length >= room)
        return 0;
    char* o = out + written;
    switch (length) {
        case 1:
            o[0] = static_cast<char>(code);
            break;
        case 2:
            o[0] = static_cast<char>(0xC0 | code >> 6);
            o[1] = static_cast<char>(0x80 | (code & 0x3F));
            break;
        case 3:
            o[0] = static_cast<char>(0xE0 | code >> 12);
            o[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            o[2] = static_cast<char>(0x80 | (code & 0x3F));
            break;
        default:
            o[0] = static_cast<char>(0xF0 | code >> 18);
            o[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            o[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            o[3] = static_cast<char>(0x80 | (code & 0x3F));
            break;
    }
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
constexpr size_t kUtf8Block = 16;

// Decodes a block of 16 bytes when, up to its last whole character, it holds
// only ASCII and three-byte forms whose lead is neither 0xE0 nor 0xED (those
// two need their second byte checked against overlong forms and surrogates):
// the form of nearly all Japanese text. Returns the bytes it took, 0 for a
// block it leaves to the byte-by-byte decoder. Each character's unit is
// computed at its first byte's place, then the units are gathered in order,
// with no branch on the kind or the number of characters.
size_t Utf8BlockToUtf16(const uint8_t* p, char16_t* out, size_t& written) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto maskOf = [](__m128i lanes) { return static_cast<unsigned>(_mm_movemask_epi8(lanes)); };
    const unsigned ascii = ~maskOf(bytes) & 0xFFFF;
    const unsigned continuations =
        maskOf(_mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xC0))),
                              _mm_set1_epi8(static_cast<char>(0x80))));
    const unsigned leads =
        maskOf(_mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xF0))),
                              _mm_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE0)))) &
        ~maskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xED))));
    // A form cut by the end of the block waits for the next one.
    const unsigned taken = leads & 0x4000 ? 14 : leads & 0x8000 ? 15 : 16;
    const unsigned within = (1u << taken) - 1;
    const unsigned leadsWithin = leads & within;
    // Every continuation byte follows a lead, and none lies past the cut.
    if (((ascii | leads | continuations) & within) != within ||
        (continuations & within) != (leadsWithin << 1 | leadsWithin << 2))
        return 0;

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
    const unsigned starts = (ascii & within) | leadsWithin;
#pragma GCC unroll 16
    for (unsigned i = 0; i < kUtf8Block; ++i) {
        out[written] = units[i];
        written += starts >> i & 1;
    }
    return taken;
}
#endif

// The length of the form that a byte begins, and the range of its second byte
// that keeps out overlong forms, surrogates and codes above U+10FFFF; 0 for
// a byte that begins none.
struct Utf8Form {
    size_t length;
    uint8_t secondLow, secondHigh;
};

Utf8Form FormOf(uint8_t c) {
    if (c < 0x80)
        return {1, 0, 0};
    if (c >= 0xC2 && c <= 0xDF)
        return {2, 0x80, 0xBF};
    if (c >= 0xE0 && c <= 0xEF)
        return {3, static_cast<uint8_t>(c == 0xE0 ? 0xA0 : 0x80),
                static_cast<uint8_t>(c == 0xED ? 0x9F : 0xBF)};
    if (c >= 0xF0 && c <= 0xF4)
        return {4, static_cast<uint8_t>(c == 0xF0 ? 0x90 : 0x80),
                static_cast<uint8_t>(c == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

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
        const Utf8Form form = FormOf(c);
        // The bytes that can still begin the form: its lead, a second byte
        // in the lead's range, then any continuation bytes. A form cut short
        // (the end of the text is no continuation byte) is one U+FFFD for
        // all of them, the practice that Unicode recommends and the platform
        // follows: "%E3%81" cut from an address reads as one character.
        size_t length = 1;
        if (form.length > 1 && p[1] >= form.secondLow && p[1] <= form.secondHigh) {
            length = 2;
            while (length < form.length && (p[length] & 0xC0) == 0x80)
                ++length;
        }
        uint32_t code = kReplacementUnit;
        if (length == form.length) {
            code = c & (length > 1 ? 0x7F >> length : 0x7F);
            for (size_t i = 1; i < length; ++i)
                code = code << 6 | (p[i] & 0x3F);
        }
        if (code >= 0x10000) {
            if (written + 2 >= room)
                break;
            out[written++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out[written++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (!Put(out, room, written, static_cast<char16_t>(code))) {
            break;
        }
        p += length;
    }
    out[written++] = 0;
    return written;
}
