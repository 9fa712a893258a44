// The shared vocabulary of the conversion engine: which encoding, which set of
// encodings, and which URL delimiters an Encode run leaves alone.
#pragma once

#include <cstdint>

// The four encodings, in the order of their radio buttons (2016 + index).
enum CharsetIndex : int {
    kCharsetSjis = 0,
    kCharsetEuc = 1,
    kCharsetUtf8 = 2,
    kCharsetUtf16 = 3,
};

constexpr int kCharsetCount = 4;

// The names on the radio buttons, by CharsetIndex.
inline constexpr const char* kCharsetNames[kCharsetCount] = {"SJIS", "EUC", "UTF8", "UTF16"};

// "SJIS", "EUC", "UTF8" or "UTF16".
constexpr const char* CharsetName(CharsetIndex charset) {
    return kCharsetNames[charset];
}

// A set of encodings: bit n stands for CharsetIndex n.
using CandidateMask = unsigned;

constexpr CandidateMask kCandidateSjis = 1;
constexpr CandidateMask kCandidateEuc = 2;
constexpr CandidateMask kCandidateUtf8 = 4;
constexpr CandidateMask kCandidateUtf16 = 8;

constexpr CandidateMask CandidateOf(CharsetIndex charset) {
    return 1u << charset;
}

// Bits of the escape flags that steer EncodeByte.
constexpr uint8_t kEscapeSpaceAsPlus = 1;     // a space becomes "+"
constexpr uint8_t kEscapeKeepSlashColon = 2;  // "/" and ":" stay literal
constexpr uint8_t kEscapeKeepQueryMarks = 4;  // "?", "&", "=" and "," stay literal
