// The run of a double-byte charset's characters, 64 bytes at a time with
// AVX2: the bytes that may lead a character found by compares, the
// characters' starts from them (kernels/scalar/double_byte_blocks.h) and the
// places of their forms worked out 32 at a time and gathered in order, 8 at
// a time by a shuffle chosen by their starts (there is no vpcompressw), then
// the forms of two blocks' characters in one loop, two at a time; a block
// of plain ASCII copied whole. The last block, short, is read from a copy
// with zeros behind it. Compiled for AVX2 function by function, and run only
// where the processor has it (kernels/unicode_chosen_at_start.cpp).
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <immintrin.h>

#include <cstring>

#include "kernels/scalar/double_byte_blocks.h"

#define VARNOKE_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace kernels::avx2 {

namespace {

constexpr size_t kBlock = 64;

// The bytes of 32 that lie in the range from `first` to `first` + `span`.
VARNOKE_AVX2 inline __m256i InRange(__m256i bytes, __m256i first, __m256i span) {
    const __m256i offset = _mm256_sub_epi8(bytes, first);
    return _mm256_cmpeq_epi8(_mm256_min_epu8(offset, span), offset);
}

struct BlockMasks {
    uint64_t mayLead;
    uint64_t plainAscii;  // ASCII but zero
};

VARNOKE_AVX2 inline uint32_t HalfMask(__m256i bytes, const DoubleByteForms& charset,
                                      uint32_t* plainAscii) {
    const __m256i lead =
        _mm256_or_si256(InRange(bytes, _mm256_set1_epi8(static_cast<char>(charset.leadFirst[0])),
                                _mm256_set1_epi8(static_cast<char>(charset.leadSpan[0]))),
                        InRange(bytes, _mm256_set1_epi8(static_cast<char>(charset.leadFirst[1])),
                                _mm256_set1_epi8(static_cast<char>(charset.leadSpan[1]))));
    // Signed, the ASCII bytes but zero are those above zero.
    *plainAscii = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_setzero_si256())));
    return static_cast<uint32_t>(_mm256_movemask_epi8(lead));
}

VARNOKE_AVX2 inline BlockMasks MasksOf(__m256i low, __m256i high, const DoubleByteForms& charset) {
    uint32_t asciiLow, asciiHigh;
    const uint32_t leadLow = HalfMask(low, charset, &asciiLow);
    const uint32_t leadHigh = HalfMask(high, charset, &asciiHigh);
    return {leadLow | uint64_t{leadHigh} << 32, asciiLow | uint64_t{asciiHigh} << 32};
}

VARNOKE_AVX2 inline uint64_t MayLeadAt(const uint8_t* p, const DoubleByteForms& charset) {
    return MasksOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), charset)
        .mayLead;
}

// Bit i of `bits` as byte i of 32, 0xFF where it is set.
VARNOKE_AVX2 inline __m256i ByteMask(uint32_t bits) {
    const __m256i spread =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
}

// The DoubleBytePlaces of 32 bytes, from the bytes, the bytes behind them
// and their lead bytes (bit i for byte i), as 16-bit words: bytes 0 to 7
// and 16 to 23 in `*front`, 8 to 15 and 24 to 31 in `*back`, as the
// unpacking of the lanes leaves them.
VARNOKE_AVX2 inline void Places(const uint8_t* p, uint32_t leads, __m256i* front, __m256i* back) {
    const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i behind = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i isLead = ByteMask(leads);
    const __m256i lowBytes = _mm256_blendv_epi8(firsts, behind, isLead);
    const __m256i highBytes = _mm256_and_si256(firsts, isLead);
    *front = _mm256_unpacklo_epi8(lowBytes, highBytes);
    *back = _mm256_unpackhi_epi8(lowBytes, highBytes);
}

// For each 8 bits, the shuffle that moves the 16-bit words of 8 whose bits
// are set to the front, in order (4 KiB, made by the compiler).
struct WordGathers {
    alignas(16) uint8_t bytes[256][16];
};

constexpr WordGathers MakeWordGathers() {
    WordGathers gathers{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        unsigned k = 0;
        for (unsigned word = 0; word < 8; ++word) {
            if ((bits >> word & 1) == 0)
                continue;
            gathers.bytes[bits][2 * k] = static_cast<uint8_t>(2 * word);
            gathers.bytes[bits][2 * k + 1] = static_cast<uint8_t>(2 * word + 1);
            ++k;
        }
    }
    return gathers;
}

constexpr WordGathers kWordGathers = MakeWordGathers();

// The 8 places of `places` whose bits of `starts` are set stored at
// `*to` in order, `*to` advanced past them; 8 words may be written there.
VARNOKE_AVX2 inline void GatherEight(__m128i places, unsigned starts, uint16_t** to) {
    const __m128i shuffle =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kWordGathers.bytes[starts & 0xFF]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(*to), _mm_shuffle_epi8(places, shuffle));
    *to += _mm_popcnt_u32(starts & 0xFF);
}

// The places of the characters of the `count` bytes (64 at most) at `p`,
// `begin` bytes into `run`, of which 65 may be read, whose bytes that may
// lead are `mayLead`, gathered into `places` in order; 64 words may be
// written there.
VARNOKE_AVX2 inline scalar::GatheredBlock GatherPlaces(const uint8_t* run, size_t begin,
                                                       size_t count, uint64_t mayLead,
                                                       uint16_t* places) {
    const uint8_t* const p = run + begin;
    const uint64_t leads = scalar::LeadingBytes(mayLead);
    scalar::GatheredBlock block;
    block.begin = begin;
    block.starts = scalar::CharacterStarts(leads, count, &block.lastLeads);
    uint16_t* to = places;
    for (unsigned half = 0; half < 2; ++half) {
        __m256i front, back;
        Places(p + 32 * half, static_cast<uint32_t>(leads >> 32 * half), &front, &back);
        const unsigned starts = static_cast<unsigned>(block.starts >> 32 * half);
        GatherEight(_mm256_castsi256_si128(front), starts, &to);
        GatherEight(_mm256_castsi256_si128(back), starts >> 8, &to);
        GatherEight(_mm256_extracti128_si256(front, 1), starts >> 16, &to);
        GatherEight(_mm256_extracti128_si256(back, 1), starts >> 24, &to);
    }
    block.characters = static_cast<size_t>(to - places);
    return block;
}

// The characters of the `count` bytes at `p` (64 at most), of which 65 may
// be read, whose bytes that may lead are `mayLead`; returns the bytes they
// take.
VARNOKE_AVX2 inline size_t TakeBlock(const uint8_t* p, size_t count, uint64_t mayLead,
                                     const uint32_t* forms, char** out, bool* stopped) {
    alignas(32) uint16_t places[kBlock];
    const scalar::GatheredBlock block = GatherPlaces(p, 0, count, mayLead, places);
    return scalar::TakeGatheredBlocks(places, block.characters, &block, count - block.lastLeads,
                                      forms, out, stopped);
}

// The characters of kBlocksAtOnce blocks, each behind the characters of the
// one before: the places of all gathered before any of their forms is looked
// up, in one loop, so that the loop's last step (whose branch the processor
// cannot foresee) comes a fraction as often. kBlocksAtOnce * 64 + 1 bytes
// may be read at `p`; `mayLead` is the first block's.
constexpr size_t kBlocksAtOnce = 2;  // three gain a few per cent at most

VARNOKE_AVX2 inline size_t TakeBlocks(const uint8_t* p, uint64_t mayLead,
                                      const DoubleByteForms& charset, char** out, bool* stopped) {
    alignas(32) uint16_t places[kBlocksAtOnce * kBlock];
    scalar::GatheredBlock blocks[kBlocksAtOnce];
    size_t characters = 0, at = 0;
    for (size_t b = 0; b < kBlocksAtOnce; ++b) {
        if (b > 0)
            mayLead = MayLeadAt(p + at, charset);
        blocks[b] = GatherPlaces(p, at, kBlock, mayLead, places + characters);
        characters += blocks[b].characters;
        at += kBlock - blocks[b].lastLeads;
    }
    return scalar::TakeGatheredBlocks(places, characters, blocks, at, charset.forms, out, stopped);
}

}  // namespace

VARNOKE_AVX2 size_t DecodeDoubleByteRun(const uint8_t* bytes, size_t length,
                                        const DoubleByteForms& charset, char* out,
                                        size_t* written) {
    char* o = out;
    size_t i = 0;
    bool stopped = false;
    // Each block but the last reads the byte behind it.
    while (!stopped && length - i > kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32));
        const BlockMasks masks = MasksOf(low, high, charset);
        if (masks.plainAscii == ~uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), low);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), high);
            o += kBlock;
            i += kBlock;
            continue;
        }
        i += length - i > kBlocksAtOnce * kBlock
                 ? TakeBlocks(bytes + i, masks.mayLead, charset, &o, &stopped)
                 : TakeBlock(bytes + i, kBlock, masks.mayLead, charset.forms, &o, &stopped);
    }
    if (!stopped && i < length) {
        // The last block from a copy, zeros behind it.
        const size_t left = length - i;
        alignas(32) uint8_t last[kBlock + 32] = {};
        std::memcpy(last, bytes + i, left);
        i += TakeBlock(last, left, MayLeadAt(last, charset), charset.forms, &o, &stopped);
    }
    *written = static_cast<size_t>(o - out);
    return i;
}

}  // namespace kernels::avx2

#endif
