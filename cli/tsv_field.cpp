#include "tsv_field.h"

#include <cstdint>

namespace {

// The lead and trail bytes of code page 932, as its converters take them.
bool IsLeadByte(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsTrailByte(uint8_t c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

char EscapeLetter(char c) {
    switch (c) {
        case '\t':
            return 't';
        case '\r':
            return 'r';
        case '\n':
            return 'n';
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

}  // namespace

bool AppendTsvField(const char* text, size_t length, TextBuilder& row) {
    char* out = row.Extend(2 * length);  // every byte at most doubles
    if (!out)
        return false;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (IsLeadByte(c) && i + 1 < length && IsTrailByte(static_cast<uint8_t>(text[i + 1]))) {
            out[written++] = text[i];
            out[written++] = text[++i];
        } else if (char letter = EscapeLetter(text[i])) {
            out[written++] = '\\';
            out[written++] = letter;
        } else {
            out[written++] = text[i];
        }
    }
    row.Grow(written);
    return true;
}
