/*
 * Decodes by the scalar steps alone, counting the bytes from `out` itself.
 */
#include "kernels/scalar/percent_decode.h"

#include "kernels/kernels.h"

namespace kernels::scalar {

size_t PercentDecode(const char* text, uint8_t* out) {
    return FinishPercentDecode(text, out, out);
}

}  // namespace kernels::scalar
