// Linux: a single reading written straight from the decoded bytes by the
// edge's tables must be what the engine's reading gives once it has gone
// through the edge, for every character and beside other characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "code_page.h"
#include "decode.h"
#include "output_buffer.h"
#include "terminal_text.h"

namespace {

// Small, so that the many short cases cost no large block each; a long
// reading makes it grow.
constexpr size_t kSmallBuffer = 256;

bool AppendTo(void* context, const char* data, size_t size) {
    static_cast<std::string*>(context)->append(data, size);
    return true;
}

struct Written {
    bool straight;
    std::string text;
    uint64_t lacked;
    uint64_t unmapped;
};

// The reading as the edge writes it straight; `decoded` gets the zero and
// the byte behind it that the engine's decoding leaves.
Written Straight(TerminalText& edge, CharsetIndex charset, const std::string& decoded) {
    std::string text;
    Written written{false, "", 0, 0};
    {
        OutputBuffer out(ByteSink{AppendTo, &text}, kSmallBuffer);
        const std::string bytes = decoded + std::string(2, '\0');
        const uint64_t unmappedBefore = edge.outputUnmappedBytes;
        written.straight =
            edge.ReadingToTerminal(charset, bytes.data(), decoded.size(), out, &written.lacked);
        written.unmapped = edge.outputUnmappedBytes - unmappedBefore;
        out.Flush();
    }
    written.text = text;
    return written;
}

// The engine's reading, as the program shows it, through ToTerminal.
Written ThroughTheEngine(TerminalText& edge, CharsetIndex charset, const std::string& decoded) {
    std::string reading = decoded.substr(0, std::strlen(decoded.c_str()));
    uint64_t lacked = 0;
    if (charset == kCharsetUtf8) {
        std::vector<char16_t> units(reading.size() + 1);
        std::vector<char> ansi(2 * reading.size() + 1);
        Utf8ToUtf16(reading.c_str(), units.data(), units.size());
        Utf16ToAnsi(units.data(), ansi.data(), ansi.size());
        size_t questionMarks = 0;
        for (char c : reading)
            questionMarks += c == '?';
        reading = ansi.data();
        for (char c : reading)
            lacked += c == '?';
        lacked -= questionMarks;
    }
    std::string text;
    const uint64_t unmappedBefore = edge.outputUnmappedBytes;
    {
        OutputBuffer out(ByteSink{AppendTo, &text}, kSmallBuffer);
        edge.ToTerminal(reading.c_str(), reading.size(), out);
        out.Flush();
    }
    return Written{true, text, lacked, edge.outputUnmappedBytes - unmappedBefore};
}

std::string Utf8Of(uint32_t unit) {
    std::string bytes;
    if (unit < 0x80) {
        bytes += static_cast<char>(unit);
    } else if (unit < 0x800) {
        bytes += static_cast<char>(0xC0 | unit >> 6);
        bytes += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | unit >> 12);
        bytes += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return bytes;
}

void ExpectSame(TerminalText& edge, CharsetIndex charset, const std::string& decoded,
                const std::string& what) {
    const Written straight = Straight(edge, charset, decoded);
    if (!straight.straight) {
        EXPECT_EQ(straight.text, "") << what << ": written, then left to the engine";
        EXPECT_EQ(straight.lacked + straight.unmapped, 0u) << what;
        return;
    }
    const Written engine = ThroughTheEngine(edge, charset, decoded);
    EXPECT_EQ(straight.text, engine.text) << what;
    EXPECT_EQ(straight.lacked, engine.lacked) << what;
    EXPECT_EQ(straight.unmapped, engine.unmapped) << what;
}

// Each unit alone and between a kanji and a half-width katakana, since a
// code page 932 code can read differently beside another.
TEST(TerminalReadings, EveryUnitOfAUtf8ReadingIsTheEnginesReading) {
    TerminalText edge;
    for (uint32_t unit = 1; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const std::string bytes = Utf8Of(unit);
        ExpectSame(edge, kCharsetUtf8, bytes, "U+" + std::to_string(unit));
        ExpectSame(edge, kCharsetUtf8, "\xE6\x97\xA5" + bytes + "\xEF\xBD\xB1" + bytes + "a",
                   "U+" + std::to_string(unit) + " in a text");
    }
}

TEST(TerminalReadings, EveryByteAndPairOfAShiftJisReadingIsTheEnginesReading) {
    TerminalText edge;
    for (int lead = 1; lead < 256; ++lead) {
        ExpectSame(edge, kCharsetSjis, std::string(1, static_cast<char>(lead)),
                   "byte " + std::to_string(lead));
        for (int next = 1; next < 256; ++next) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(next)};
            ExpectSame(edge, kCharsetSjis, "\x93\xFA" + pair + "\xB1" + pair + pair,
                       "bytes " + std::to_string(lead) + " " + std::to_string(next));
        }
    }
}

// Forms the engine reads in its own way, each after a long valid run so that
// the straight pass has written much before it meets them; and zero bytes,
// which end a reading.
TEST(TerminalReadings, BrokenFormsAreLeftToTheEngineAndAZeroEndsTheReading) {
    const std::string run(100000, 'a');
    const std::string kanji = "\xE6\x97\xA5";
    const struct {
        const char* bytes;
        size_t length;
    } cases[] = {
        {"\xF0\x9F\x8D\xA3", 4},  // a four-byte form
        {"\xE3\x81", 2},          // cut by the end
        {"\xC0\x80", 2},          // overlong
        {"\xE0\x80\x80", 3},      // overlong
        {"\xED\xA0\x80", 3},      // a surrogate
        {"\x80", 1},              // a lone continuation byte
        {"\xFF", 1},
        {"a\0\xE3\x81\x82", 5},  // a zero: what follows is not read
        {"\xE3\x81\x82\0\xFF", 5},
    };
    TerminalText edge;
    for (const auto& c : cases) {
        const std::string form(c.bytes, c.length);
        for (const std::string& text : {form, kanji + form, run + kanji + form + kanji})
            for (CharsetIndex charset : {kCharsetUtf8, kCharsetSjis})
                ExpectSame(edge, charset, text,
                           "charset " + std::to_string(charset) + ", " +
                               std::to_string(text.size()) + " bytes ending in a case");
    }
}

// An escaped text through EscapedReadingToTerminal, and through the
// engine's PercentDecode and then the engine's reading through the edge.
void ExpectSameEscaped(TerminalText& edge, CharsetIndex charset, const std::string& text,
                       const std::string& what) {
    std::string fused;
    uint64_t lacked = 0;
    const uint64_t unmappedBefore = edge.outputUnmappedBytes;
    bool straight;
    {
        OutputBuffer out(ByteSink{AppendTo, &fused}, kSmallBuffer);
        straight = edge.EscapedReadingToTerminal(charset, text.c_str(), text.size(), out, &lacked);
        out.Flush();
    }
    const uint64_t unmapped = edge.outputUnmappedBytes - unmappedBefore;
    if (!straight) {
        EXPECT_EQ(fused, "") << what << ": written, then left to the engine";
        EXPECT_EQ(lacked + unmapped, 0u) << what;
        return;
    }
    std::vector<uint8_t> decoded(text.size() + 8);
    PercentDecode(text.c_str(), decoded.data(), false);
    const Written engine =
        ThroughTheEngine(edge, charset, reinterpret_cast<const char*>(decoded.data()));
    EXPECT_EQ(fused, engine.text) << what;
    EXPECT_EQ(lacked, engine.lacked) << what;
    EXPECT_EQ(unmapped, engine.unmapped) << what;
}

std::string Escaped(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        const uint8_t b = static_cast<uint8_t>(c);
        text += '%';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Every unit's UTF-8 form escaped, and every Shift_JIS byte and pair escaped
// whole or in part (a plain byte of the text may be a lead or a trail).
TEST(TerminalReadings, EscapesDecodedInTheSamePassAreTheEnginesDecoding) {
    TerminalText edge;
    for (uint32_t unit = 1; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const std::string form = Escaped(Utf8Of(unit));
        ExpectSameEscaped(edge, kCharsetUtf8, form + "%e6%97%a5a+" + form,
                          "U+" + std::to_string(unit));
    }
    for (int lead = 1; lead < 256; ++lead) {
        for (int next = 1; next < 256; ++next) {
            const std::string first(1, static_cast<char>(lead)), second(1, static_cast<char>(next));
            for (const std::string& pair :
                 {Escaped(first + second), Escaped(first) + second, first + Escaped(second)})
                ExpectSameEscaped(edge, kCharsetSjis, "%93%FA" + pair + "%B1" + pair,
                                  "bytes " + std::to_string(lead) + " " + std::to_string(next));
        }
    }
}

// The forms that only the engine decodes, or that end a reading, at the
// start, the middle and the end of a text.
TEST(TerminalReadings, EscapesOnlyTheEngineDecodesAreLeftToIt) {
    const char* const forms[] = {"%",         "%4",        "%G1",       "%4G",     "%%",
                                 "%u",        "%u3042",    "%u30",      "%U3042",  "%00",
                                 "%0",        "+",         "%2B",       "%E3%81",  "%F0%9F%8D%A3",
                                 "%C0%80",    "%ED%A0%80", "%82",       "%82%00",  "\x82",
                                 "%E0%82%80", "%E0%80%80", "%E3%41%42", "%E3%81A", "%C3A"};
    TerminalText edge;
    for (const char* form : forms) {
        for (const std::string& text : {std::string(form), "%82%A0" + std::string(form),
                                        "a%E3%81%82" + std::string(form) + "%82%A0b"}) {
            ExpectSameEscaped(edge, kCharsetUtf8, text, text);
            ExpectSameEscaped(edge, kCharsetSjis, text, text);
        }
    }
}

}  // namespace
