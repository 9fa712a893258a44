// The readings of one text ranked by how likely each is as text: Japanese
// as a word list of it has it, or text in other languages, whose letters
// cost a set amount. The table (reading_rank_data.inc) is made from
// mecab-ipadic's word lists and committed; tests/engine checks it against them:
//   python3 engine/make_reading_rank_table.py > engine/reading_rank_data.inc
#pragma once

#include <cstddef>
#include <cstdint>

#include "charset.h"

constexpr int kRankClassCount = 10;

// The classes of characters that the ranking tells apart; RankClassOf gives
// a code point's.
enum RankClass : uint8_t {
    kRankAscii = 0,  // and the start and end of a reading
    kRankHiragana,
    kRankKatakana,
    kRankKanji,
    kRankFullWidth,
    kRankSymbol,  // JIS symbols, Greek and Cyrillic
    kRankHalfWidthKatakana,
    kRankLatin,    // Latin-1 and Latin Extended letters
    kRankPrivate,  // C1 controls, private use and U+FFFD: seldom text
    kRankOther,
};

RankClass RankClassOf(uint32_t code);

// What a reading of `length` bytes of UTF-8 costs as text (minus the log2 of
// how likely it is, in quarter bits): the lower, the likelier.
uint32_t ReadingCost(const char* text, size_t length);

struct RankedReading {
    CharsetIndex charset;
    const char* text;  // UTF-8
    size_t length;
    size_t replacements;  // a reading with any is no candidate
    uint32_t cost;        // ReadingCost, which RankReadings fills in
};

// Sorts `readings` best first: the candidates (no U+FFFD) by cost, then the
// rest by fewest U+FFFD, then by cost; ties keep the charsets' order.
// At most kCharsetCount readings; returns how many are candidates.
int RankReadings(RankedReading* readings, int count);

// The index of the reading RankReadings would put first, with costs worked
// out only where the choice needs them: among the readings with the fewest
// U+FFFD, and only when they differ. Every other cost is left 0, so that
// costs summed over the parts of a text compare as whole costs would,
// between charsets that read every part without U+FFFD.
int BestOfReadings(RankedReading* readings, int count);
