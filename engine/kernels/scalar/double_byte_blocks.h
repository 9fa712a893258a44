// The steps of DecodeDoubleByteRun that its vector implementations share:
// where the characters of a block of 64 bytes begin, from the mask of its
// lead bytes that a vector compare gives, and the forms of those characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/kernels.h"

namespace kernels::scalar {

inline bool IsDoubleByteLead(const DoubleByteForms& charset, uint8_t byte) {
    return static_cast<uint8_t>(byte - charset.leadFirst[0]) <= charset.leadSpan[0] ||
           static_cast<uint8_t>(byte - charset.leadFirst[1]) <= charset.leadSpan[1];
}

// Of the bytes of a block that may lead a character (bit i for byte i),
// those that do, where the block begins with a character: in a run of such
// bytes the first leads and takes the second as its trail, the third leads,
// and so on. Adding the first bit of each run that begins at an even byte
// clears that run, so the runs that begin at even bytes and those that begin
// at odd ones are told apart, and each keeps the bytes of its start's parity.
inline uint64_t LeadingBytes(uint64_t mayLead) {
    constexpr uint64_t kEven = 0x5555555555555555u;
    const uint64_t runStarts = mayLead & ~(mayLead << 1);
    const uint64_t evenRuns = mayLead & ~(mayLead + (runStarts & kEven));
    return (evenRuns & kEven) | (mayLead & ~evenRuns & ~kEven);
}

// The characters of the 64 bytes at `p` (p[64] may be read too), whose
// bytes that may lead a character are `mayLead`, while their forms are not
// 0: each written at `*out` as DecodeDoubleByteRun writes it, `*out`
// advanced. Returns how many bytes they take: 64, or 63 when the last byte
// leads (its trail is the next block's), or fewer when a form is 0, and
// then `*stopped` is set.
inline size_t TakeDoubleByteBlock(const uint8_t* p, uint64_t mayLead, const uint32_t* forms,
                                  char** out, bool* stopped) {
    const uint64_t leads = LeadingBytes(mayLead);
    const uint64_t lastLeads = leads >> 63;
    uint64_t starts = ~(leads << 1) & ~(lastLeads << 63);
    char* o = *out;
    while (starts != 0) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(starts));
        uint16_t pair;
        std::memcpy(&pair, p + at, sizeof pair);
        const uint32_t form = forms[pair];
        if (form == 0) {
            *out = o;
            *stopped = true;
            return at;
        }
        std::memcpy(o, &form, sizeof form);
        o += form >> 24;
        starts &= starts - 1;
    }
    *out = o;
    return 64 - lastLeads;
}

}  // namespace kernels::scalar
