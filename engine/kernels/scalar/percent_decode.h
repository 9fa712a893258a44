// Percent-decoding outside UTF-16 mode, a step at a time: the scalar kernel,
// and the steps that the vector kernels take where a block holds a "%" that
// starts no two-digit escape, and at the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "percent_step.h"

namespace kernels::scalar {

// The steps from `p` until it reaches `stop` (a step may go past it, never
// past the text's zero); returns where the output goes on.
inline uint8_t* PercentDecodeUpTo(const char*& p, const char* stop, uint8_t* out) {
    while (p < stop)
        out += PercentDecodeStep(p, out);
    return out;
}

// The steps from `p` to the text's zero, then the two zeros behind the
// bytes; returns the bytes written from `start`, the zeros not counted.
inline size_t FinishPercentDecode(const char* p, uint8_t* out, const uint8_t* start) {
    while (*p)
        out += PercentDecodeStep(p, out);
    out[0] = 0;
    out[1] = 0;
    return static_cast<size_t>(out - start);
}

}  // namespace kernels::scalar
