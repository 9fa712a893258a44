// Percent-decoding a step at a time: the scalar kernels, and the steps that
// the vector kernels take where a block holds a "%" that starts no two-digit
// escape, and at the end of the text. Two sets of rules: the window's
// (PercentDecode outside UTF-16 mode: a zero-terminated text, "+" a space, a
// cut escape read as what is there, "%u" two bytes) and the standard
// readings' (StandardPercentDecode: a text of a length, "+" a space unless
// kept, a "%" without two hexadecimal digits behind it itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "percent_step.h"

namespace kernels::scalar {

// The window's steps from `p` until it reaches `stop` (a step may go past
// it, never past the text's zero); returns where the output goes on.
inline uint8_t* PercentDecodeUpTo(const char*& p, const char* stop, uint8_t* out) {
    while (p < stop)
        out += PercentDecodeStep(p, out);
    return out;
}

// The window's steps from `p` to the text's zero, then the two zeros behind
// the bytes; returns the bytes written from `start`, the zeros not counted.
inline size_t FinishPercentDecode(const char* p, uint8_t* out, const uint8_t* start) {
    while (*p)
        out += PercentDecodeStep(p, out);
    out[0] = 0;
    out[1] = 0;
    return static_cast<size_t>(out - start);
}

// The standard steps from `p` until it reaches `stop` (a step may go past
// it, never past `end`), "+" written as `plus`; returns where the output
// goes on.
inline uint8_t* StandardPercentDecodeUpTo(const char*& p, const char* stop, const char* end,
                                          uint8_t* out, uint8_t plus) {
    const uint8_t* const digits = kHexDigits.values;
    while (p < stop) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == '%' && end - p >= 3 && digits[static_cast<uint8_t>(p[1])] < 16 &&
            digits[static_cast<uint8_t>(p[2])] < 16) {
            *out++ = static_cast<uint8_t>(digits[static_cast<uint8_t>(p[1])] << 4 |
                                          digits[static_cast<uint8_t>(p[2])]);
            p += 3;
        } else {
            *out++ = c == '+' ? plus : c;
            ++p;
        }
    }
    return out;
}

// A vector kernel's block: decodes the `block` bytes at `p` (it may read the
// two behind them) into `out`, "+" written as `plus`, sets `written`, and
// returns the text it took (past the block where its last escapes end behind
// it); 0 to leave the block to the scalar steps. Under both rules alike: a
// block whose every "%" starts a two-digit escape reads the same.
using PercentBlock = size_t (*)(const char* p, uint8_t* out, size_t* written, char plus);

// The blocks from `p` while at least `kReach` bytes are left before `end`, a
// block left to the scalar steps going to `steps(p, stop, out)`; moves `p`
// on and returns where the output goes on. A block may write past its output
// only bytes that the output behind it overwrites: `kReach` leaves enough
// text behind the last. Inlined into the kernel, which has the block's
// instruction set, so that the block is inlined too.
template <size_t kBlock, size_t kReach, PercentBlock kDecodeBlock, typename Steps>
__attribute__((always_inline)) inline uint8_t* PercentDecodeBlocks(const char*& p, const char* end,
                                                                   uint8_t* out, char plus,
                                                                   Steps steps) {
    while (static_cast<size_t>(end - p) >= kReach) {
        size_t written;
        const size_t taken = kDecodeBlock(p, out, &written, plus);
        if (taken == 0) {
            out = steps(p, p + kBlock, out);
        } else {
            p += taken;
            out += written;
        }
    }
    return out;
}

// A vector kernel of the window's rules: its blocks, then the scalar steps.
template <size_t kBlock, size_t kReach, PercentBlock kDecodeBlock>
__attribute__((always_inline)) inline size_t PercentDecodeInBlocks(const char* text, uint8_t* out) {
    const char* p = text;
    uint8_t* const o = PercentDecodeBlocks<kBlock, kReach, kDecodeBlock>(
        p, text + std::strlen(text), out, ' ', [](const char*& at, const char* stop, uint8_t* to) {
            return PercentDecodeUpTo(at, stop, to);
        });
    return FinishPercentDecode(p, o, out);
}

// The standard rules' blocks while `kReach` bytes are left before `end`.
template <size_t kBlock, size_t kReach, PercentBlock kDecodeBlock>
__attribute__((always_inline)) inline uint8_t* StandardPercentDecodeBlocks(const char*& p,
                                                                           const char* end,
                                                                           uint8_t* out,
                                                                           char plus) {
    return PercentDecodeBlocks<kBlock, kReach, kDecodeBlock>(
        p, end, out, plus, [end, plus](const char*& at, const char* stop, uint8_t* to) {
            return StandardPercentDecodeUpTo(at, stop, end, to, static_cast<uint8_t>(plus));
        });
}

// A vector kernel of the standard rules: its blocks; returns the bytes
// written. The rest of the text, too short for them, is taken by the blocks
// too, from a copy with zeros behind it: a zero is no digit, so that no
// escape reaches into them, and reads as one zero, which is not kept.
template <size_t kBlock, size_t kReach, PercentBlock kDecodeBlock>
__attribute__((always_inline)) inline size_t StandardPercentDecodeInBlocks(const char* text,
                                                                           size_t length,
                                                                           uint8_t* out,
                                                                           bool keepPlus) {
    const char plus = keepPlus ? '+' : ' ';
    const char* p = text;
    const char* end = text + length;
    uint8_t* o = out;
    // With `kReach` - 1 zeros behind the rest, the blocks go on while they
    // start within it; each reads at most `kReach` bytes. A block writes
    // seven bytes past its output at most.
    char padded[2 * kReach];
    uint8_t decoded[2 * kReach + 8];
    uint8_t* textEnd = nullptr;  // where the output of the text goes on, once its rest is copied
    size_t rest = 0;
    // One loop of blocks for both, that the kernel holds them once.
    for (;;) {
        o = StandardPercentDecodeBlocks<kBlock, kReach, kDecodeBlock>(p, end, o, plus);
        if (textEnd)
            break;
        rest = static_cast<size_t>(end - p);
        if (rest == 0)
            return static_cast<size_t>(o - out);
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, p, rest);
        textEnd = o;
        p = padded;
        end = padded + rest + kReach - 1;
        o = decoded;
    }
    const size_t zeros = static_cast<size_t>(p - (padded + rest));
    const size_t count = static_cast<size_t>(o - decoded) - zeros;
    std::memcpy(textEnd, decoded, count);
    return static_cast<size_t>(textEnd - out) + count;
}

}  // namespace kernels::scalar
