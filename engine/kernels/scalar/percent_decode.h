// Percent-decoding outside UTF-16 mode, a step at a time: the scalar kernel,
// and the steps that the vector kernels take where a block holds a "%" that
// starts no two-digit escape, and at the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// A vector kernel's block: decodes the `block` bytes at `p` (it may read the
// two behind them) into `out`, sets `written`, and returns the text it took
// (past the block where its last escapes end behind it); 0 to leave the block
// to the scalar steps.
using PercentBlock = size_t (*)(const char* p, uint8_t* out, size_t* written);

// A vector kernel: its blocks while at least `kReach` bytes of text are left,
// then the scalar steps. A block may write past its output only bytes that
// the output behind it overwrites: `kReach` leaves enough text behind the
// last. Inlined into the kernel, which has the block's instruction set, so
// that the block is inlined too.
template <size_t kBlock, size_t kReach, PercentBlock kDecodeBlock>
__attribute__((always_inline)) inline size_t PercentDecodeInBlocks(const char* text, uint8_t* out) {
    const char* p = text;
    const char* const end = text + std::strlen(text);
    uint8_t* o = out;
    while (static_cast<size_t>(end - p) >= kReach) {
        size_t written;
        const size_t taken = kDecodeBlock(p, o, &written);
        if (taken == 0) {
            o = PercentDecodeUpTo(p, p + kBlock, o);
        } else {
            p += taken;
            o += written;
        }
    }
    return FinishPercentDecode(p, o, out);
}

}  // namespace kernels::scalar
