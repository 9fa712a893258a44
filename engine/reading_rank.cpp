#include "reading_rank.h"

#include <cstring>

#include "cp932_table.h"
#include "utf8.h"

#include "reading_rank_data.inc"

namespace {

// A character that code page 932 writes as no pair (JIS X 0212 kanji, for
// one) costs what an unseen pair does.
constexpr uint32_t kUnseenLevel = 15;

// A pair character's level: minus log2 of its frequency within its class,
// less two, in bits.
uint32_t PairLevel(uint32_t code) {
    if (code > 0xFFFF)
        return kUnseenLevel;
    const uint16_t bytes = Cp932BytesOf(static_cast<char16_t>(code));
    const uint8_t lead = bytes & 0xFF, trail = bytes >> 8;
    if (trail == 0 || !IsCp932LeadByte(lead))
        return kUnseenLevel;
    const size_t index = Cp932PairIndex(lead, trail);
    return (kRankPairLevels[index / 2] >> (index % 2 * 4)) & 0xF;
}

bool HasPairLevel(RankClass rank) {
    return rank >= kRankHiragana && rank <= kRankSymbol;
}

// The class and level of every code point of the Basic Multilingual Plane,
// one byte each (class in the low half, level in the high one), worked out
// once: a short reading costs less than finding them character by character.
struct BmpRanks {
    uint8_t of[0x10000];
    // What a character costs behind one of each class, by its byte of `of`:
    // the cost of the change of class, and its level when it has one. Rows
    // for sixteen classes, so that a row is found by a shift.
    uint16_t step[16][256];
};

const BmpRanks& BmpRanksOnce();

}  // namespace

RankClass RankClassOf(uint32_t code) {
    if (code < 0x80)
        return kRankAscii;
    if (code >= 0x3041 && code <= 0x309F)
        return kRankHiragana;
    if (code >= 0x30A0 && code <= 0x30FF)
        return kRankKatakana;
    if ((code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF) ||
        (code >= 0xF900 && code <= 0xFAFF) || code == 0x3005)
        return kRankKanji;
    if (code >= 0xFF01 && code <= 0xFF5E)
        return kRankFullWidth;
    if ((code >= 0x3000 && code <= 0x303F) || (code >= 0x2000 && code <= 0x2BFF) ||
        (code >= 0x0370 && code <= 0x04FF))
        return kRankSymbol;
    if (code >= 0xFF61 && code <= 0xFF9F)
        return kRankHalfWidthKatakana;
    if (code >= 0x00A0 && code <= 0x024F)
        return kRankLatin;
    if ((code >= 0x0080 && code <= 0x009F) || (code >= 0xE000 && code <= 0xF8FF) ||
        code == kReplacementCharacter)
        return kRankPrivate;
    return kRankOther;
}

// A reading is well-formed UTF-8, as every reading is written: its
// characters of three bytes are taken without checks. Those of the Basic
// Multilingual Plane cost what their byte of the table says.
uint32_t ReadingCost(const char* text, size_t length) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* const end = p + length;
    const BmpRanks& ranks = BmpRanksOnce();
    uint32_t cost = 0;
    // The row of what follows the class before, so that a character costs a
    // load of its byte and one of its step.
    const uint16_t* row = ranks.step[kRankAscii];
    while (p < end) {
        const uint8_t c = *p;
        uint32_t code;
        if (c < 0x80) {
            code = c;
            ++p;
        } else if ((c & 0xF0) == 0xE0 && end - p >= 3) {
            code = (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            p += 3;
        } else if (c >= 0xC2 && c < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            code = (c & 0x1Fu) << 6 | (p[1] & 0x3Fu);
            p += 2;
        } else {
            const Utf8Character character = NextUtf8Character(p, static_cast<size_t>(end - p));
            p += character.length;
            const RankClass before = static_cast<RankClass>((row - ranks.step[0]) / 256);
            const RankClass rank = RankClassOf(character.code);
            cost += kRankClassCosts[before][rank];
            if (HasPairLevel(rank))
                cost += 4 * (PairLevel(character.code) + 2);
            row = ranks.step[rank];
            continue;
        }
        const uint8_t ranked = ranks.of[code];
        cost += row[ranked];
        row = ranks.step[ranked & 0xF];
    }
    return cost + row[kRankAscii];
}

namespace {

// Filled in place, once: the tables are too large for a stack.
bool MakeBmpRanks(BmpRanks* made) {
    for (uint32_t code = 0; code < 0x10000; ++code) {
        const RankClass rank = RankClassOf(code);
        const uint32_t level = HasPairLevel(rank) ? PairLevel(code) : 0;
        made->of[code] = static_cast<uint8_t>(rank | level << 4);
    }
    for (int before = 0; before < kRankClassCount; ++before) {
        for (uint32_t ranked = 0; ranked < 256; ++ranked) {
            const RankClass rank = static_cast<RankClass>(ranked & 0xF);
            if (rank >= kRankClassCount)
                continue;
            const uint32_t level = HasPairLevel(rank) ? 4 * ((ranked >> 4) + 2) : 0;
            made->step[before][ranked] =
                static_cast<uint16_t>(kRankClassCosts[before][rank] + level);
        }
    }
    return true;
}

const BmpRanks& BmpRanksOnce() {
    static BmpRanks ranks;
    static const bool made = MakeBmpRanks(&ranks);
    (void)made;
    return ranks;
}

}  // namespace

int RankReadings(RankedReading* readings, int count) {
    int candidates = 0;
    for (int i = 0; i < count; ++i) {
        readings[i].cost = ReadingCost(readings[i].text, readings[i].length);
        candidates += readings[i].replacements == 0;
    }
    auto before = [](const RankedReading& x, const RankedReading& y) {
        if ((x.replacements == 0) != (y.replacements == 0))
            return x.replacements == 0;
        if (x.replacements != y.replacements)
            return x.replacements < y.replacements;
        return x.cost < y.cost;
    };
    // An insertion sort of a handful, stable.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && before(readings[j], readings[j - 1]); --j) {
            const RankedReading reading = readings[j];
            readings[j] = readings[j - 1];
            readings[j - 1] = reading;
        }
    }
    return candidates;
}

int BestOfReadings(RankedReading* readings, int count) {
    size_t fewest = readings[0].replacements;
    for (int i = 0; i < count; ++i) {
        readings[i].cost = 0;
        if (readings[i].replacements < fewest)
            fewest = readings[i].replacements;
    }
    int first = -1;
    bool differ = false;
    for (int i = 0; i < count; ++i) {
        if (readings[i].replacements != fewest)
            continue;
        if (first < 0)
            first = i;
        else if (readings[i].length != readings[first].length ||
                 std::memcmp(readings[i].text, readings[first].text, readings[i].length) != 0)
            differ = true;
    }
    if (!differ)
        return first;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (readings[i].replacements != fewest)
            continue;
        readings[i].cost = ReadingCost(readings[i].text, readings[i].length);
        if (best < 0 || readings[i].cost < readings[best].cost)
            best = i;
    }
    return best;
}
