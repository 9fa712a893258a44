/*
 * Copies text up to the first "%" or `end`, "+" becoming a space, and returns the length copied.
 */
#include "kernels/kernels.h"

namespace kernels::scalar {

size_t CopyPlainRun(const char* p, const char* end, uint8_t* out) {
    const char* q = p;
    for (; q < end && *q != '%'; ++q)
        *out++ = *q == '+' ? ' ' : static_cast<uint8_t>(*q);
    return static_cast<size_t>(q - p);
}

}  // namespace kernels::scalar
