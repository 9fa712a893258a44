/*
 * Reads numbers from zero-terminated text in one forward pass, with no error result. ParseHexField
 * copies a bounded field into a local buffer, behind "0x" unless `raw` is set, and hands it to
 * ParseInteger, so that both keep one syntax and one rule for where a number ends.
 */
#include "number_parsing.h"

namespace {

int HexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// All arithmetic is unsigned so that overflow wraps instead of being undefined.
int64_t ParseInteger(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ')
        ++p;

    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }

    // OR-ing with 0x20 folds exactly 'X'/'x' and 'H'/'h' together.
    bool hex = (p[0] == '0' && (p[1] | 0x20) == 'x') || (p[0] == '&' && (p[1] | 0x20) == 'h');
    uint64_t value = 0;
    if (hex) {
        p += 2;
        for (int digit; (digit = HexDigitValue(*p)) >= 0; ++p)
            value = value * 16 + digit;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + (*p - '0');
    }
    // Two's complement negation without signed overflow: for "-5", ~5 + 1 is 2^64 - 5, which the
    // cast turns into -5.
    if (negative)
        value = ~value + 1;
    return static_cast<int64_t>(value);
}

int64_t ParseHexField(const char* position, int32_t count, bool raw) {
    constexpr int32_t kMaxCount = 29;  // what fits beside "0x" and the zero
    if (count > kMaxCount)
        count = kMaxCount;

    char field[32];
    int length = 0;
    if (!raw) {
        field[length++] = '0';
        field[length++] = 'x';
    }
    // A count of zero or less copies nothing, and the field then reads as 0.
    for (int32_t i = 0; i < count && position[i] != '\0'; ++i)
        field[length++] = position[i];
    field[length] = '\0';
    return ParseInteger(field);
}
