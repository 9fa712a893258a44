// The steps of DecodeDoubleByteRun that its vector implementations share:
// where the characters of a block of up to 64 bytes begin, from the mask of
// its bytes that may lead that a vector compare gives, and the forms of
// those characters, from the places of a few blocks' characters gathered in
// order, two at a time (a gather of 16 forms is no faster).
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

// Where the characters of the `count` bytes at `p` (64 at most) begin, from
// their lead bytes, but for a lead byte at the end; sets `*lastLeads` then.
inline uint64_t CharacterStarts(uint64_t leads, size_t count, uint64_t* lastLeads) {
    const unsigned last = static_cast<unsigned>(count - 1);
    *lastLeads = leads >> last & 1;
    return ~(leads << 1) & (~uint64_t{0} >> (63 - last)) & ~(*lastLeads << last);
}

// The characters of the `count` bytes of a block (64 at most) that begin
// at `starts`, while their forms are not 0, a character that begins at byte
// i taking its form from forms[place(i)]: each written at `*out` as
// DecodeDoubleByteRun writes it, `*out` advanced. Returns how many bytes
// they take: `count`, or one fewer when the last byte leads (`lastLeads`),
// or fewer when a form is 0, and then `*stopped` is set.
template <typename Place>
inline size_t TakeCharacters(uint64_t starts, size_t count, uint64_t lastLeads, Place place,
                             const uint32_t* forms, char** out, bool* stopped) {
    char* o = *out;
    while (starts != 0) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(starts));
        const uint32_t form = forms[place(at)];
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
    return count - lastLeads;
}

// Where the `k`-th of the characters that begin at `starts` begins (k from 0).
inline unsigned NthStart(uint64_t starts, size_t k) {
    for (; k > 0; --k)
        starts &= starts - 1;
    return static_cast<unsigned>(__builtin_ctzll(starts));
}

// The forms of characters from the places of those alone, in order
// (`places`, `count` of them), read two at a time, so that the loop has half
// the steps and no search for the next start; each written at `*out` as
// DecodeDoubleByteRun writes it, `*out` advanced, up to the first whose form
// is 0. Returns how many it wrote: `count`, or fewer at a form of 0.
inline size_t TakeDenseCharacters(const uint16_t* places, size_t count, const uint32_t* forms,
                                  char** out) {
    char* o = *out;
    const uint16_t* place = places;
    for (const uint16_t* const last = places + count - (count > 0); place < last; place += 2) {
        const uint32_t form = forms[place[0]];
        const uint32_t next = forms[place[1]];
        if (form == 0 || next == 0)
            break;
        std::memcpy(o, &form, sizeof form);
        o += form >> 24;
        std::memcpy(o, &next, sizeof next);
        o += next >> 24;
    }
    // The last character, or two of which one has no form, one at a time.
    size_t k = static_cast<size_t>(place - places);
    for (; k < count; ++k) {
        const uint32_t form = forms[places[k]];
        if (form == 0)
            break;
        std::memcpy(o, &form, sizeof form);
        o += form >> 24;
    }
    *out = o;
    return k;
}

// Where the characters of a block begin, its places gathered in order.
struct GatheredBlock {
    size_t begin;        // where the block begins in the bytes of its run
    uint64_t starts;     // where its characters begin, bit i for its byte i
    uint64_t lastLeads;  // 1 when its last byte leads a character
    size_t characters;   // how many they are
};

// The forms of the characters of blocks whose places were gathered in order
// (`places`, `characters` of them, from the blocks at `blocks`), taken as
// TakeDenseCharacters takes them. Returns how many bytes they take: `end`,
// or up to the first character whose form is 0, and then `*stopped` is set.
inline size_t TakeGatheredBlocks(const uint16_t* places, size_t characters,
                                 const GatheredBlock* blocks, size_t end, const uint32_t* forms,
                                 char** out, bool* stopped) {
    const size_t taken = TakeDenseCharacters(places, characters, forms, out);
    if (taken == characters)
        return end;
    *stopped = true;
    size_t before = 0;  // the characters of the blocks before the one that stops
    while (taken >= before + blocks->characters)
        before += blocks++->characters;
    return blocks->begin + NthStart(blocks->starts, taken - before);
}

// TakeCharacters of the `count` bytes at `p`, whose bytes that may lead a
// character are `mayLead` (no bit from `count` on), each place found from
// the bytes. Reads no byte beyond `count`.
inline size_t TakeDoubleByteBlock(const uint8_t* p, size_t count, uint64_t mayLead,
                                  const uint32_t* forms, char** out, bool* stopped) {
    const uint64_t leads = LeadingBytes(mayLead);
    uint64_t lastLeads;
    const uint64_t starts = CharacterStarts(leads, count, &lastLeads);
    // DoubleBytePlace, the byte behind read only behind a lead byte.
    const auto place = [p, leads](unsigned at) {
        const uint32_t lead = static_cast<uint32_t>(leads >> at & 1);
        return (p[at] << 8 * lead) | (p[at + lead] & (0 - lead));
    };
    return TakeCharacters(starts, count, lastLeads, place, forms, out, stopped);
}

}  // namespace kernels::scalar
