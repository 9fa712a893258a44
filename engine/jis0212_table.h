// JIS X 0212 as data: the characters that EUC-JP writes as 0x8F and two
// bytes, as the Encoding Standard's EUC-JP decoder reads them. The data
// (jis0212_table_data.inc) is written by make_jis0212_table.mjs from the
// browser's own decoder and committed; only rows that hold characters are
// stored. The JIS X 0208 pairs need no table of their own: the decoders read
// them as code page 932's pairs (cp932_table.h), which the tool checks.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t kJis0212RowSlots[94];  // row (0-93) to its slot; 0xFF: no character
extern const char16_t kJis0212Units[];      // 94 units a slot; 0: no character

// The unit of a row and a cell byte (both 0xA1-0xFE), 0 where there is none.
inline char16_t Jis0212Unit(uint8_t row, uint8_t cell) {
    const uint8_t slot = kJis0212RowSlots[row - 0xA1];
    return slot == 0xFF ? 0 : kJis0212Units[slot * 94 + (cell - 0xA1)];
}
