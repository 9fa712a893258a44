// Percent-decoding by the standard readings' rules with AVX2
// (avx2/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include "kernels/avx2/percent_block.h"
#include "kernels/scalar/percent_decode.h"

namespace kernels::avx2 {

VARNOKE_AVX2 size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out,
                                          bool keepPlus) {
    return scalar::StandardPercentDecodeInBlocks<kPercentBlock, kPercentBlockReach, DecodeBlock>(
        text, length, out, keepPlus);
}

}  // namespace kernels::avx2

#endif
