// The whole Encode run, every path, every set of escape flags and both cases
// of the hexadecimal digits, on any bytes, invalid Shift_JIS included.
//
// Input: byte 0 chooses the path (bits 0-1), the escape flags (bits 2-4) and
// the case (bit 5); the bytes after it, without zero bytes (a text box holds
// none), are the text. The same bytes are also mapped to a text made only of
// characters that the path represents, for the round trip and the detection.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "code_page.h"
#include "code_points.h"
#include "fuzz_support.h"

namespace {

bool IsUnreserved(unsigned c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// The characters that one byte written singly becomes: 1 when the escaping
// rule leaves it literal (or turns a space into "+"), 3 for its escape.
size_t SingleByteLength(unsigned c, uint8_t flags) {
    if (IsUnreserved(c))
        return 1;
    if (c == ' ' && (flags & kEscapeSpaceAsPlus))
        return 1;
    if ((c == '/' || c == ':') && (flags & kEscapeKeepSlashColon))
        return 1;
    if ((c == '?' || c == '&' || c == '=' || c == ',') && (flags & kEscapeKeepQueryMarks))
        return 1;
    return 3;
}

bool IsShiftJisLead(unsigned c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}
bool IsShiftJisTrail(unsigned c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}
bool IsHalfWidthKatakana(unsigned c) {
    return c >= 0xA1 && c <= 0xDF;
}

std::string WithoutTrailingLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// The platform's UTF-16 form of a code-page-932 text, without its terminator.
std::u16string PlatformUnits(const std::string& text) {
    std::vector<char16_t> units(text.size() + 1);
    size_t count = AnsiToUtf16(text.c_str(), units.data(), units.size());
    return std::u16string(units.data(), count - 1);
}

std::string PlatformAnsi(const std::u16string& units) {
    std::vector<char> ansi(2 * units.size() + 1);
    Utf16ToAnsi(units.c_str(), ansi.data(), ansi.size());
    return std::string(ansi.data());
}

// The length of the result, from the rules alone: every byte written singly
// costs 1 or 3, every EUC-JP character and every UTF-16 escape 6, and each
// byte of the UTF-8 form is written singly.
size_t ExpectedLength(const std::string& text, CharsetIndex path, uint8_t flags) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    size_t length = 0;
    switch (path) {
        case kCharsetSjis:
            for (size_t i = 0; i < text.size(); ++i)
                length += SingleByteLength(bytes[i], flags);
            break;
        case kCharsetEuc:
            for (size_t i = 0; i < text.size(); ++i) {
                if (IsShiftJisLead(bytes[i]) && IsShiftJisTrail(bytes[i + 1])) {
                    length += 6;
                    ++i;
                } else if (IsHalfWidthKatakana(bytes[i])) {
                    length += 6;
                } else {
                    length += SingleByteLength(bytes[i], flags);
                }
            }
            break;
        case kCharsetUtf8: {
            std::u16string units = PlatformUnits(text);
            for (size_t i = 0; i < units.size(); ++i) {
                unsigned u = units[i];
                bool pair =
                    IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]);
                if (u < 0x80) {
                    length += SingleByteLength(u, flags);
                } else if (u < 0x800) {
                    length += 2 * 3;
                } else if (pair) {
                    length += 4 * 3;
                    ++i;
                } else {
                    length += 3 * 3;  // a lone surrogate too, as U+FFFD
                }
            }
            break;
        }
        case kCharsetUtf16:
            for (char16_t u : PlatformUnits(text))
                length += u < 0x100 ? SingleByteLength(u, flags) : 6;
            break;
    }
    return length;
}

std::string Case(const std::string& text, CharsetIndex path, EscapeOptions options) {
    return std::string("text ") + Visible(text) + " path " + kCharsetNames[path] + " flags " +
           std::to_string(options.flags) + " letter " + options.hexLetter;
}

// Only printable ASCII; every literal is one that the flags leave literal,
// every escape is of a byte that the rule escapes, in the chosen case.
void CheckEscapedForm(const std::string& encoded, const std::string& detail, CharsetIndex path,
                      EscapeOptions options) {
    const std::string digits = options.hexLetter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    auto digitValue = [&](size_t at) -> unsigned {
        size_t value = at < encoded.size() ? digits.find(encoded[at]) : std::string::npos;
        FUZZ_CHECK(value != std::string::npos,
                   "digit " + std::to_string(at) + " of " + encoded + ", " + detail);
        return static_cast<unsigned>(value);
    };
    for (size_t i = 0; i < encoded.size();) {
        unsigned c = static_cast<unsigned char>(encoded[i]);
        FUZZ_CHECK(c >= 0x21 && c <= 0x7E, "character " + std::to_string(c) + ", " + detail);
        if (c == '%' && path == kCharsetUtf16 && i + 1 < encoded.size() && encoded[i + 1] == 'u') {
            unsigned high = digitValue(i + 2) << 4 | digitValue(i + 3);
            digitValue(i + 4);
            digitValue(i + 5);
            FUZZ_CHECK(high != 0, "a unit below 0x100 as a unit escape, " + detail);
            i += 6;
        } else if (c == '%') {
            unsigned value = digitValue(i + 1) << 4 | digitValue(i + 2);
            FUZZ_CHECK(SingleByteLength(value, options.flags) == 3,
                       "escape of a byte left literal: " + encoded.substr(i, 3) + ", " + detail);
            i += 3;
        } else {
            bool literal = c == '+' ? (options.flags & kEscapeSpaceAsPlus) != 0
                                    : SingleByteLength(c, options.flags) == 1;
            FUZZ_CHECK(literal, "literal " + encoded.substr(i, 1) + ", " + detail);
            i += 1;
        }
    }
}

// The one reading of a Decode run with the path's encoding selected.
std::string DecodeAs(const std::string& encoded, CharsetIndex path, const std::string& detail) {
    std::vector<DisplayCall> calls = DecodeExactly(encoded, CandidateOf(path));
    FUZZ_CHECK(calls.size() == 1 && calls[0].replace, "one reading expected, " + detail);
    return calls[0].text;
}

// Any bytes: the form and the length of the result, and where the path keeps
// every byte, decoding gives back what was encoded.
void CheckAnyText(const std::string& text, CharsetIndex path, EscapeOptions options) {
    const std::string detail = Case(text, path, options);
    const std::string trimmed = WithoutTrailingLineBreaks(text);
    Encoding encoded = EncodeExactly(text, path, options);
    FUZZ_CHECK(encoded.present == !trimmed.empty(), "result present, " + detail);
    FUZZ_CHECK(EncodeByEntry(text, {path, options, TextForm::kCodePage}) == encoded.text,
               "the entry's result, " + detail);
    if (!encoded.present)
        return;
    CheckEscapedForm(encoded.text, detail, path, options);
    FUZZ_CHECK(encoded.text.size() == ExpectedLength(trimmed, path, options.flags),
               "length " + std::to_string(encoded.text.size()) + " expected " +
                   std::to_string(ExpectedLength(trimmed, path, options.flags)) + ", " + detail);

    std::string decoded = DecodeAs(encoded.text, path, detail);
    if (path == kCharsetSjis)  // every byte is written as itself
        FUZZ_CHECK(decoded == trimmed, "decoded " + Visible(decoded) + ", " + detail);
    if (path == kCharsetUtf8 || path == kCharsetUtf16) {
        // The escapes lose nothing: what comes back is what the platform's two
        // conversions make of the text, whatever its bytes.
        std::string expected = PlatformAnsi(PlatformUnits(trimmed));
        FUZZ_CHECK(decoded == expected, "decoded " + Visible(decoded) + " expected " +
                                            Visible(expected) + ", " + detail);
    }
}

// The characters that each path represents, each as its Shift_JIS bytes,
// single-byte and double-byte ones apart so that both come up often.
struct CharacterSet {
    std::vector<std::string> singles;
    std::vector<std::string> pairs;
};

struct CharacterSets {
    // SJIS: JIS X 0208 (rows 1-8 and 16-84) and the half-width katakana but
    // 0xA5, which as the first of two escapes counts against Shift_JIS.
    CharacterSet sjis;
    // EUC: every lead and trail pair that the arithmetic converts, and the
    // half-width katakana.
    CharacterSet euc;
    // UTF8 and UTF16: every code-page-932 character that the conversion from
    // Unicode gives back as the same bytes (duplicate codes, such as NEC's
    // row 13 and the IBM extensions, come back as the codes that they copy).
    CharacterSet unicode;

    CharacterSets() {
        auto toUnicodeAndBack = [](const std::string& bytes) {
            return PlatformAnsi(PlatformUnits(bytes));
        };
        auto isMapped = [](const std::string& bytes) {
            std::u16string units = PlatformUnits(bytes);
            return units.size() == 1 && (units[0] != 0x30FB || bytes == "\x81\x45");
        };
        for (unsigned c = 0xA1; c <= 0xDF; ++c) {
            std::string katakana(1, static_cast<char>(c));
            if (c != 0xA5)
                sjis.singles.push_back(katakana);
            euc.singles.push_back(katakana);
        }
        for (unsigned c = 0x80; c <= 0xFF; ++c) {
            std::string single(1, static_cast<char>(c));
            if (!IsShiftJisLead(c) && !(c >= 0xF0 && c <= 0xFC) && isMapped(single) &&
                toUnicodeAndBack(single) == single)
                unicode.singles.push_back(single);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsShiftJisTrail(trail))
                    continue;
                std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                bool mapped = isMapped(pair);
                bool jisX0208Row = lead <= 0x84 || (lead >= 0x88 && lead <= 0x9F) ||
                                   (lead >= 0xE0 && lead <= 0xEA);
                if (IsShiftJisLead(lead))
                    euc.pairs.push_back(pair);
                if (mapped && jisX0208Row)
                    sjis.pairs.push_back(pair);
                if (mapped && toUnicodeAndBack(pair) == pair)
                    unicode.pairs.push_back(pair);
            }
        }
    }

    const CharacterSet& Of(CharsetIndex path) const {
        return path == kCharsetSjis ? sjis : path == kCharsetEuc ? euc : unicode;
    }
};

const CharacterSets& Characters() {
    static const CharacterSets* sets = new CharacterSets();
    return *sets;
}

// A byte below 0x80 is that ASCII character; 0x80 to 0xBF pick a single-byte
// character of the path; from 0xC0 on, the byte and the next one pick a
// double-byte character.
std::string RepresentableText(const uint8_t* data, size_t size, CharsetIndex path) {
    const CharacterSet& characters = Characters().Of(path);
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        unsigned b = data[i];
        if (b == 0)
            continue;
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else if (b < 0xC0) {
            text += characters.singles[(b - 0x80) % characters.singles.size()];
        } else {
            unsigned pick = (b & 0x3F) << 8;
            if (i + 1 < size)
                pick |= data[++i];
            text += characters.pairs[pick % characters.pairs.size()];
        }
    }
    return text;
}

bool HasNonAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

// Characters that the path represents: decoding with the path's encoding
// selected gives the text back, byte for byte (less the line breaks at its
// end, which Encode drops), and the detection names the path's encoding.
void CheckRepresentableText(const std::string& text, CharsetIndex path, EscapeOptions options) {
    const std::string detail = Case(text, path, options);
    const std::string trimmed = WithoutTrailingLineBreaks(text);
    Encoding encoded = EncodeExactly(text, path, options);
    FUZZ_CHECK(encoded.present == !trimmed.empty(), "result present, " + detail);
    if (!encoded.present)
        return;
    std::string decoded = DecodeAs(encoded.text, path, detail);
    FUZZ_CHECK(decoded == trimmed,
               "round trip gave " + Visible(decoded) + ", encoded " + encoded.text + ", " + detail);
    if (!HasNonAscii(trimmed))
        return;

    int detected = DetectExactly(encoded.text);
    const std::string detection =
        "detected " + std::to_string(detected) + " for " + encoded.text + ", " + detail;
    if (path == kCharsetUtf16) {
        bool wideUnit = false;
        for (char16_t u : PlatformUnits(trimmed))
            wideUnit |= u >= 0x100;
        // Units up to 0xFF (such as U+00D7) are written as "%XX" escapes, which
        // the detection cannot tell from single bytes: only a "%u" names UTF-16.
        FUZZ_CHECK(wideUnit ? detected == 8 : detected != 8, detection);
        if (!wideUnit)
            return;
    } else {
        FUZZ_CHECK(detected > 0 && (detected & CandidateOf(path)), detection);
    }

    // With Auto on, the path's reading is among those shown, and it is the text.
    auto mask = static_cast<CandidateMask>(detected);
    std::vector<DisplayCall> calls = DecodeExactly(encoded.text, mask);
    if (mask == CandidateOf(path)) {
        FUZZ_CHECK(calls.size() == 1 && calls[0].text == trimmed, "auto reading, " + detection);
        return;
    }
    bool found = false;
    for (size_t i = 0; i + 2 < calls.size(); i += 3)  // label, reading, line break
        if (calls[i].text == ReadingLabel(path))
            found = calls[i + 1].text == trimmed;
    FUZZ_CHECK(found, "auto reading among several, " + detection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto path = static_cast<CharsetIndex>(data[0] & 3);
    const EscapeOptions options{static_cast<uint8_t>((data[0] >> 2) & 7),
                                (data[0] & 0x20) ? 'X' : 'x'};
    std::string text;
    for (size_t i = 1; i < size; ++i)
        if (data[i] != 0)
            text += static_cast<char>(data[i]);
    CheckAnyText(text, path, options);
    CheckRepresentableText(RepresentableText(data + 1, size - 1, path), path, options);
    return 0;
}
