// The engine's percent-decoding of its two common forms, a plain character
// and "%" with two characters behind it, as tables filled once from the
// engine's PercentDecode itself, so that a line can be decoded in the same
// pass that converts it. Every other form ("%u", an escape cut by the end of
// the text) is left to PercentDecode.
#pragma once

#include <cstddef>
#include <cstdint>

struct EscapeTables {
    // The byte of each plain character; "%" and the zero byte have none.
    uint8_t plain[256];
    // The byte of "%" followed by the characters c1 and c2, at c1 | c2 << 8,
    // with kWhole set where the engine reads the three as one byte.
    uint16_t escape[65536];
    static constexpr uint16_t kWhole = 0x100;
};

// False when the engine reads some plain character otherwise than as one
// byte of its own; the tables are then not to be used.
bool FillEscapeTables(EscapeTables* tables);
