// Linux: tables for the edge between UTF-8 and code page 932, so that a line
// is converted in one pass with one lookup per character instead of through
// UTF-16 in two. Each entry is filled from the engine's own conversions, one
// character at a time, so a text converted through the tables is byte for byte
// what those conversions make of it.
#pragma once

#include <cstddef>
#include <cstdint>

// Code page 932 to UTF-8. An entry holds up to three UTF-8 bytes, first byte
// lowest, their count, and two flags. Entry b is the single byte b; entry
// kPairRows + (lead - 0x80) * 256 + next is the pair of a byte lead >= 0x80
// and the byte behind it, flagged kPairEntry when the two make one character.
namespace cp932_to_utf8 {
constexpr size_t kPairRows = 256;
constexpr size_t kEntries = kPairRows + 128 * 256;
constexpr uint32_t kLengthShift = 24;
constexpr uint32_t kUnmappedEntry = 1u << 26;  // stands for bytes with no character (U+30FB)
constexpr uint32_t kPairEntry = 1u << 27;

inline size_t PairIndex(uint8_t lead, uint8_t next) {
    return kPairRows + static_cast<size_t>(lead - 0x80) * 256 + next;
}
inline uint32_t LengthOf(uint32_t entry) {
    return entry >> kLengthShift & 3;
}
}  // namespace cp932_to_utf8

// Fills `table` (cp932_to_utf8::kEntries entries). False when some character
// converts in a way the entries cannot hold; the table is then not to be used.
bool FillCp932ToUtf8(uint32_t* table);

// Whether a byte and the one behind it make one character, told by a class
// of each: kPairLead of the first and kPairTrail of the second, so that a
// line finds where its characters start without waiting for the large table.
namespace cp932_pairs {
constexpr uint8_t kPairLead = 1;
constexpr uint8_t kPairTrail = 2;
}  // namespace cp932_pairs

// Fills `classes` (256 entries) from a filled cp932_to_utf8 table. False when
// its pairs are not those of a set of leads and a set of trails.
bool FillPairClasses(const uint32_t* cp932ToUtf8, uint8_t* classes);

// UTF-16 unit to code page 932, for the units of two- and three-byte UTF-8
// forms: a single byte below 0x100, else lead byte * 256 + trail byte; the
// default character "?" where the code page lacks the character. Entries
// below 0x80 and of surrogates are not used. `table` has 65536 entries;
// false as above.
bool FillUnitToCp932(uint16_t* table);

// UTF-16 unit to the terminal's UTF-8 of its code page 932 reading: what the
// engine's Utf16ToAnsi makes of the unit, then the edge of cp932_to_utf8.
// An entry is laid out as there, kUnmappedEntry included, with kLackedEntry
// where the code page lacks the character (the reading is a default "?").
// An entry of length 0 is not to be used: a surrogate, or a unit whose code
// the edge would read together with the code behind it.
namespace unit_to_terminal {
constexpr uint32_t kLackedEntry = 1u << 28;
}  // namespace unit_to_terminal

// Fills `table` (65536 entries) from the two tables above, both filled.
void FillUnitToTerminal(const uint16_t* unitToCp932, const uint32_t* cp932ToUtf8, uint32_t* table);
