// EUC-JP to Shift_JIS one character at a time: the scalar kernel, and the
// steps that the vector kernels take where a block takes none and at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sjis_euc_pairs.h"

namespace kernels::scalar {

// Converts the character at `p` and moves past it, if it fits beside the
// terminator; false at the end of the text or of the room.
inline bool EucCharacterToSjis(const uint8_t*& p, char* out, size_t room, size_t& written) {
    const uint8_t b = p[0];
    if (b == 0)
        return false;
    if (b == kEucSingleShift2) {  // the next byte is the half-width katakana
        if (written + 2 > room || p[1] == 0)
            return false;  // a single shift cut by the end ends the text
        out[written++] = static_cast<char>(p[1]);
        p += 2;
    } else if (IsEucByte(b) && IsEucByte(p[1])) {
        if (written + 3 > room)
            return false;
        out[written++] = static_cast<char>(kSjisPairs.lead[b]);
        out[written++] = static_cast<char>(kSjisPairs.trail[b & 1][p[1]]);
        p += 2;
    } else {
        if (written + 2 > room)
            return false;
        out[written++] = static_cast<char>(b);
        p += 1;
    }
    return true;
}

// Converts the rest of the text from `p` on, behind the `written` bytes
// already written, puts the zero behind it and returns the bytes written.
inline size_t FinishEucToSjis(const uint8_t* p, char* out, size_t room, size_t written) {
    while (EucCharacterToSjis(p, out, room, written)) {
    }
    out[written] = '\0';
    return written;
}

}  // namespace kernels::scalar
