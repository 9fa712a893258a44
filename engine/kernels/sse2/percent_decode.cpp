// Percent-decoding by the window's rules with SSE2 (sse2/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_SSE2_KERNELS
#include "kernels/scalar/percent_decode.h"
#include "kernels/sse2/percent_block.h"

namespace kernels::sse2 {

size_t PercentDecode(const char* text, uint8_t* out) {
    return scalar::PercentDecodeInBlocks<kPercentBlock, kPercentBlock, CopyPlainBlock>(text, out);
}

}  // namespace kernels::sse2

#endif
