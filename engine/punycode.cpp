// Punycode's decoding (RFC 3492, section 6.2) with its parameters for
// internationalised host names (section 5), and the labels of a host.
#include "punycode.h"

#include <cstring>

#include "code_points.h"
#include "utf8.h"

namespace {

constexpr uint32_t kBase = 36;
constexpr uint32_t kTMin = 1;
constexpr uint32_t kTMax = 26;
constexpr uint32_t kSkew = 38;
constexpr uint32_t kDamp = 700;
constexpr uint32_t kInitialBias = 72;
constexpr uint32_t kInitialN = 0x80;
constexpr uint32_t kMaxCode = 0x10FFFF;
// One past the highest digit value, 35, so it can't be taken for a digit.
constexpr uint32_t kNoDigit = kBase;

// "a" to "z" (either case) are 0 to 25, "0" to "9" are 26 to 35.
uint32_t DigitValue(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<uint32_t>(c - 'a');
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint32_t>(c - 'A');
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0' + 26);
    return kNoDigit;
}

// Sets the bias for the next number from the size of the one just read: large steps raise it, so
// that more digits get the low threshold. `points` counts the new character too and so is never 0.
uint32_t Adapt(uint32_t delta, uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

bool IsPunycodeLabel(const char* label, size_t length) {
    return length >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' &&
           label[3] == '-';
}

}  // namespace

// Each number read advances `i`, which holds a code point step and a position at once: the
// quotient by the new count raises `n`, the remainder is where `n` goes in. For "bcher-kva" the
// digits 10, 21, 0 give 10 + 21 * 35 = 745; with 6 points that is 124 and 1, so U+00FC lands at
// index 1: "bücher".
long DecodePunycode(const char* text, size_t length, uint32_t* out, size_t capacity) {
    // The basic code points are those before the last delimiter.
    size_t basic = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '-')
            basic = i;
    if (basic > capacity)
        return -1;
    size_t count = 0;
    for (; count < basic; ++count) {
        if (static_cast<unsigned char>(text[count]) >= 0x80)
            return -1;
        out[count] = static_cast<unsigned char>(text[count]);
    }
    uint32_t n = kInitialN;
    uint32_t bias = kInitialBias;
    uint32_t i = 0;
    for (size_t in = basic > 0 ? basic + 1 : 0; in < length;) {
        const uint32_t oldI = i;
        uint32_t w = 1;
        for (uint32_t k = kBase;; k += kBase) {
            if (in >= length)
                return -1;
            const uint32_t digit = DigitValue(text[in++]);
            // Tested before the sum below, so that neither the product nor `i` can wrap.
            if (digit == kNoDigit || digit > (UINT32_MAX - i) / w)
                return -1;
            i += digit * w;
            // The threshold is k - bias held between 1 and 26: with bias 72 it is 1 at k = 36 and
            // 72, and 26 at 108. A digit below it ends the number.
            const uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
            if (digit < t)
                break;
            if (w > UINT32_MAX / (kBase - t))
                return -1;
            w *= kBase - t;
        }
        const uint32_t points = static_cast<uint32_t>(count + 1);
        // Needs `i` before it is reduced below. `oldI` is 0 only for the first number, as each
        // insertion leaves `i` at 1 or more.
        bias = Adapt(i - oldI, points, oldI == 0);
        if (i / points > kMaxCode - n)
            return -1;
        n += i / points;
        i %= points;
        if (n > kMaxCode || IsSurrogate(n) || count == capacity)
            return -1;
        // The remainder is at most `count`, so this opens a gap inside the text or at its end.
        std::memmove(out + i + 1, out + i, (count - i) * sizeof *out);
        out[i++] = n;
        ++count;
    }
    return static_cast<long>(count);
}

size_t HostToUnicode(const char* host, size_t length, char* out) {
    uint32_t codes[kMaxPunycodeLabel];
    size_t written = 0;
    // `start` may equal `length`: a host ending in a dot has an empty last label, which writes
    // nothing.
    for (size_t start = 0; start <= length;) {
        const char* dot = static_cast<const char*>(std::memchr(host + start, '.', length - start));
        const size_t end = dot ? static_cast<size_t>(dot - host) : length;
        const char* label = host + start;
        const size_t labelLength = end - start;
        const long count =
            IsPunycodeLabel(label, labelLength)
                ? DecodePunycode(label + 4, labelLength - 4, codes, kMaxPunycodeLabel)
                : -1;
        if (count < 0) {
            std::memcpy(out + written, label, labelLength);
            written += labelLength;
        } else {
            for (long c = 0; c < count; ++c) {
                const uint32_t code = codes[c];
                // Each code point used up at least one byte of its label and takes at most four
                // here, which keeps the output within 4 × `length`.
                written +=
                    WriteUtf8(code >= 'A' && code <= 'Z' ? code | 0x20 : code, out + written);
            }
        }
        if (!dot)
            break;
        out[written++] = '.';
        start = end + 1;
    }
    return written;
}
