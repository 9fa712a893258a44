// The longest well-formed UTF-8 start of a text, the blocks of the common
// forms of Japanese text 16 bytes at a time with SSE2, the rest by the scalar
// scan.
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include "kernels/scalar/utf8_validation.h"
#include "kernels/sse2/utf8_blocks.h"

namespace kernels::sse2 {

size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    return scalar::ScanWellFormedUtf8(text, length, Sse2Utf8Blocks);
}

}  // namespace kernels::sse2

#endif
