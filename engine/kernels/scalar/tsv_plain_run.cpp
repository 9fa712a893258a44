/*
 * Copies text up to the first tab, line break, backslash or zero and returns the length copied.
 */
#include "kernels/kernels.h"

namespace kernels::scalar {

size_t CopyTsvPlainRun(const char* text, size_t length, char* out, bool cp932) {
    size_t i = 0;
    for (; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // A CP932 trail byte can equal the backslash, 0x5C, so bytes from 0x80 on end the run too.
        if (c == '\t' || c == '\r' || c == '\n' || c == '\\' || c == '\0' || (cp932 && c >= 0x80))
            break;
        out[i] = static_cast<char>(c);
    }
    return i;
}

}  // namespace kernels::scalar
