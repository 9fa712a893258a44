#include "escape_tables.h"

#include <initializer_list>

#include "decode.h"

namespace {

// Whether the engine reads a form of one to three characters as one byte of
// its own, whatever stands behind it: it is decoded with each of two
// characters behind it, which must come out as themselves.
bool ReadsAsOneByte(const char* form, size_t length, uint8_t* byte) {
    uint8_t first = 0;
    for (char behind : {'A', 'z'}) {
        char text[5] = {};
        for (size_t i = 0; i < length; ++i)
            text[i] = form[i];
        text[length] = behind;
        uint8_t out[16];
        if (PercentDecode(text, out, false) != 2 || out[1] != static_cast<uint8_t>(behind))
            return false;
        if (behind != 'A' && out[0] != first)
            return false;
        first = out[0];
    }
    *byte = first;
    return true;
}

}  // namespace

bool FillEscapeTables(EscapeTables* tables) {
    tables->plain[0] = 0;
    tables->plain[static_cast<uint8_t>('%')] = 0;
    for (int c = 1; c < 256; ++c) {
        const char form[1] = {static_cast<char>(c)};
        if (c != '%' && !ReadsAsOneByte(form, 1, &tables->plain[c]))
            return false;
    }
    for (int second = 0; second < 256; ++second) {
        for (int first = 0; first < 256; ++first) {
            uint16_t entry = 0;
            uint8_t byte;
            const char form[3] = {'%', static_cast<char>(first), static_cast<char>(second)};
            if (first != 0 && second != 0 && ReadsAsOneByte(form, 3, &byte))
                entry = EscapeTables::kWhole | byte;
            tables->escape[first | second << 8] = entry;
        }
    }
    return true;
}
