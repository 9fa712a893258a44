// Eight bytes at a time in a plain 64-bit word, where a short stretch is
// searched: a vector kernel's start would cost more than the stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint64_t EightBytesAt(const uint8_t* p) {
    uint64_t block;
    std::memcpy(&block, p, sizeof block);
    return block;
}

// The high bit of each byte of `block` below `bound` (at most 0x80), and
// maybe of some behind the first: the lowest bit set is exact.
inline uint64_t BytesBelow(uint64_t block, uint8_t bound) {
    return (block - 0x0101010101010101u * bound) & ~block & 0x8080808080808080u;
}

// Likewise of each byte that is `byte`.
inline uint64_t BytesEqual(uint64_t block, uint8_t byte) {
    return BytesBelow(block ^ (0x0101010101010101u * byte), 1);
}

// The place of the first byte that `marks` (BytesBelow, BytesEqual) marks.
inline size_t FirstMarked(uint64_t marks) {
    return static_cast<size_t>(__builtin_ctzll(marks)) / 8;
}
