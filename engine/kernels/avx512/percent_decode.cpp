// Percent-decoding by the window's rules with AVX-512 (avx512/percent_block.h).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include "kernels/avx512/percent_block.h"
#include "kernels/scalar/percent_decode.h"

namespace kernels::avx512 {

VARNOKE_AVX512 size_t PercentDecode(const char* text, uint8_t* out) {
    return scalar::PercentDecodeInBlocks<kPercentBlock, kPercentBlockReach, DecodeBlock>(text, out);
}

}  // namespace kernels::avx512

#endif
