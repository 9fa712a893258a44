/*
 * Escapes one column's text into the row: room for the worst case is taken first, plain runs are
 * copied in blocks, and each byte that ends a run is escaped, kept with its trail byte, or copied
 * alone.
 */
#include "tsv_field.h"

#include <cstdint>

#include "cp932_table.h"
#include "kernels/kernels.h"

namespace {

// A zero byte gives the digit '0', not the value 0, which tells the caller that no escape exists.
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
        case '\0':
            return '0';
        default:
            return 0;
    }
}

}  // namespace

bool AppendTsvField(TerminalEncoding encoding, const char* text, size_t length, TextBuilder& row) {
    char* out = row.Extend(4 * length);  // \xHH is the longest form of a byte
    if (!out)
        return false;
    static const char kDigits[] = "0123456789ABCDEF";
    const bool cp932 = encoding == TerminalEncoding::kCp932;
    // The runs of bytes written as they are go in blocks; the loop takes
    // each byte that ends one.
    const kernels::CopyTsvPlainRunKernel copyPlainRun = kernels::UnicodeChosenAtStart().copyTsvPlainRun;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        const size_t run = copyPlainRun(text + i, length - i, out + written, cp932);
        i += run;
        written += run;
        // The run may reach the end, where no byte is left to look at.
        if (i == length)
            break;
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (cp932 && IsCp932LeadByte(c)) {
            if (i + 1 < length && IsCp932TrailByte(static_cast<uint8_t>(text[i + 1]))) {
                out[written++] = text[i];
                out[written++] = text[++i];
            } else {
                // Only the lead byte is consumed: 0x95 before a tab gives \x95, and the next round
                // writes \t.
                out[written++] = '\\';
                out[written++] = 'x';
                out[written++] = kDigits[c >> 4];
                out[written++] = kDigits[c & 0x0F];
            }
        } else if (char letter = EscapeLetter(text[i])) {
            out[written++] = '\\';
            out[written++] = letter;
        } else {
            // A run may thus end early without changing the output.
            out[written++] = text[i];
        }
    }
    row.Grow(written);
    return true;
}
