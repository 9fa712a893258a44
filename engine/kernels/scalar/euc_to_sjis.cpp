/*
 * Converts the whole text by the scalar steps, with nothing written beforehand.
 */
#include "kernels/scalar/euc_to_sjis.h"

#include "kernels/kernels.h"

namespace kernels::scalar {

size_t EucToSjis(const uint8_t* euc, char* out, size_t room) {
    return FinishEucToSjis(euc, out, room, 0);
}

}  // namespace kernels::scalar
