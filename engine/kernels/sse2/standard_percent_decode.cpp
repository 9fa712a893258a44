// Percent-decoding by the standard readings' rules with SSE2
// (sse2/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include "kernels/scalar/percent_decode.h"
#include "kernels/sse2/percent_block.h"

namespace kernels::sse2 {

size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out, bool keepPlus) {
    return scalar::StandardPercentDecodeInBlocks<kPercentBlock, kPercentBlock, CopyPlainBlock>(
        text, length, out, keepPlus);
}

}  // namespace kernels::sse2

#endif
