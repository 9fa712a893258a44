// Percent-decoding by the window's rules with AVX2 (avx2/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include "kernels/avx2/percent_block.h"
#include "kernels/scalar/percent_decode.h"

namespace kernels::avx2 {

VARNOKE_AVX2 size_t PercentDecode(const char* text, uint8_t* out) {
    return scalar::PercentDecodeInBlocks<kPercentBlock, kPercentBlockReach, DecodeBlock>(text, out);
}

}  // namespace kernels::avx2

#endif
