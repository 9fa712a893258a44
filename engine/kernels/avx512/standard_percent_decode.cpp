// Percent-decoding by the standard readings' rules with AVX-512
// (avx512/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include "kernels/avx512/percent_block.h"
#include "kernels/scalar/percent_decode.h"

namespace kernels::avx512 {

VARNOKE_AVX512 size_t StandardPercentDecode(const char* text, size_t length, uint8_t* out,
                                            bool keepPlus) {
    return scalar::StandardPercentDecodeInBlocks<kPercentBlock, kPercentBlockReach, DecodeBlock>(
        text, length, out, keepPlus);
}

}  // namespace kernels::avx512

#endif
