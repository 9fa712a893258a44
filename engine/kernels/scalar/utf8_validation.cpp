/*
 * Scans with no blocks to skip and returns the length of the well-formed start.
 */
#include "kernels/scalar/utf8_validation.h"

#include "kernels/kernels.h"

namespace kernels::scalar {

size_t WellFormedUtf8Length(const uint8_t* text, size_t length) {
    return ScanWellFormedUtf8(text, length, NoUtf8Blocks{});
}

}  // namespace kernels::scalar
