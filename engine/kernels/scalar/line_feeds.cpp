/*
 * Counts line feeds up to the first zero, carriage return or, for ASCII text, byte from 0x80 on.
 */
#include "kernels/kernels.h"

namespace kernels::scalar {

LineFeeds FindLineFeeds(const char* text, size_t length, bool asciiText) {
    LineFeeds found{length, 0, 0};
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == 0 || c == '\r' || (asciiText && c >= 0x80)) {
            found.stop = i;
            break;
        }
        if (c == '\n') {
            // One past the line feed: "a\nb" gives end 2, count 1 and stop 3.
            found.end = i + 1;
            ++found.count;
        }
    }
    return found;
}

}  // namespace kernels::scalar
