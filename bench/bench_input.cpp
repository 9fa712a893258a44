/*
 * Builds repeatable Shift_JIS text from weighted random pieces and runs the engine on whole
 * strings. The text depends on one generator passed from piece to piece, so adding, dropping or
 * reordering a draw changes what follows it. The two wrappers at the end share no state with it.
 */
#include "bench_input.h"

#include <cstdint>
#include <cstring>

#include "code_page_runs.h"

namespace {

// A small fixed generator, so that every run measures the same text.
struct Random {
    uint64_t state;
    uint32_t Next() {
        // Keeps the upper 31 bits, as the low bits of such a generator repeat in short cycles.
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint32_t>(state >> 33);
    }
    // `bound` must not be 0.
    uint32_t Below(uint32_t bound) { return Next() % bound; }
};

const char* const kAsciiWords[] = {"URL",        "Web",     "2024", "ID",       "OK",  "http",
                                   "index.html", "Windows", "100",  "?q=1&p=2", "a/b", "No.5"};

// One piece of text, in the proportions of ordinary Japanese prose.
std::string NextPiece(Random& random) {
    // The bounds are cumulative: 42% of pieces are hiragana, 28% kanji, 10% katakana, and so on;
    // shares of pieces, not of bytes.
    uint32_t kind = random.Below(100);
    std::string piece;
    if (kind < 42) {  // hiragana, 0x829F to 0x82F1
        piece = {'\x82', static_cast<char>(0x9F + random.Below(0x53))};
    } else if (kind < 70) {  // first-level kanji, rows 17 to 46
        uint32_t trail = 0x40 + random.Below(0xBC);
        // 0x7F is no trail byte, so draws from there on move up one: 0x3F gives 0x80, and the
        // last, 0xBB, gives 0xFC.
        if (trail >= 0x7F)
            ++trail;
        piece = {static_cast<char>(0x89 + random.Below(15)), static_cast<char>(trail)};
    } else if (kind < 80) {  // katakana, 0x8340 to 0x8396 but 0x837F
        uint32_t trail = 0x40 + random.Below(0x56);
        if (trail >= 0x7F)
            ++trail;
        piece = {'\x83', static_cast<char>(trail)};
    } else if (kind < 85) {  // 、 。 「 」
        static const char* const kMarks[] = {"\x81\x41", "\x81\x42", "\x81\x75", "\x81\x76"};
        piece = kMarks[random.Below(4)];
    } else if (kind < 95) {
        piece = kAsciiWords[random.Below(sizeof kAsciiWords / sizeof kAsciiWords[0])];
        piece += ' ';
    } else if (kind < 98) {  // half-width katakana
        piece = std::string(1, static_cast<char>(0xB1 + random.Below(0x2D)));
    } else {
        piece = "\r\n";
    }
    return piece;
}

}  // namespace

std::string JapaneseText(size_t bytes, unsigned variant) {
    Random random{0x5EED + variant};
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) {
        std::string piece = NextPiece(random);
        // A piece that doesn't fit gives way to filler, so no two-byte character is cut: with one
        // byte left, a kanji becomes a single 'a'.
        if (text.size() + piece.size() > bytes)
            piece = std::string(bytes - text.size(), 'a');
        text += piece;
    }
    // Trail bytes start at 0x40, so this test can't mistake half a character for a line break.
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.back() = '.';
    return text;
}

std::string EncodeWhole(const std::string& text, CharsetIndex charset, EscapeOptions options) {
    const std::string encoded = EncodeText(text, charset, options);
    // An empty result reads as '\0' here and is returned empty.
    return encoded[0] == '<' ? std::string() : encoded;  // "<too long>", "<no work area>"
}

std::string DecodeWhole(const std::string& encoded, CharsetIndex selected) {
    return DecodeText(encoded, false, selected).shown;
}
