/*
 * Converts single- and double-byte characters through the charset's table until one has no form or
 * a lead lacks its second byte, and returns the bytes read.
 */
#include "kernels/kernels.h"

#include <cstring>

#include "kernels/scalar/double_byte_blocks.h"

namespace kernels::scalar {

size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length, const DoubleByteForms& charset,
                           char* out, size_t* written) {
    size_t i = 0, w = 0;
    while (i < length) {
        const uint8_t first = bytes[i];
        const bool lead = IsDoubleByteLead(charset, first);
        if (lead && i + 1 == length)
            break;
        const uint32_t form = charset.forms[DoubleBytePlace(first, lead ? bytes[i + 1] : 0, lead)];
        if (form == 0)
            break;
        // All four bytes are stored but only the count in the top byte is kept, so `out` needs
        // spare room.
        std::memcpy(out + w, &form, sizeof form);
        w += form >> 24;
        i += lead ? 2 : 1;
    }
    *written = w;
    return i;
}

}  // namespace kernels::scalar
