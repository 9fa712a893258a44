/*
 * Decodes a text of known length by the scalar steps alone.
 */
#include "kernels/kernels.h"
#include "kernels/scalar/percent_decode.h"

namespace kernels::scalar {

size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus) {
    const char* p = text;
    const char* const end = text + length;
    const uint8_t plus = keepPlus ? '+' : ' ';
    // `end` is also the stop, so a "%4" cut by it is copied as it is.
    return static_cast<size_t>(StandardPercentDecodeUpTo(p, end, end, out, plus) - out);
}

}  // namespace kernels::scalar
