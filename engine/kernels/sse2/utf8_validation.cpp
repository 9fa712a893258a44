// The longest well-formed UTF-8 start of a text, the blocks of the common
// forms of Japanese text 16 bytes at a time with SSE2, the rest by the scalar
// scan.
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include "kernels/scalar/utf8_validation.h"
#include "kernels/sse2/utf8_blocks.h"

namespace kernels::sse2 {

size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    auto skipBlocks = [](const uint8_t* p, size_t i, size_t end) {
        Utf8Block block;
        while (end - i >= kUtf8Block && CommonUtf8Forms(p + i, &block))
            i += block.taken;
        return i;
    };
    return scalar::ScanWellFormedUtf8(text, length, skipBlocks);
}

}  // namespace kernels::sse2

#endif
