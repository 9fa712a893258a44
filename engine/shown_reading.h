#pragma once

#include <cstring>

#include "convert.h"

// A box shows a reading up to its first zero. `mayHoldZero` false when the
// decoded bytes hold none, so that the reading need not be searched.
inline DecodedReading Shown(CharsetIndex charset, const char* text, size_t length,
                            bool mayHoldZero) {
    const void* zero = mayHoldZero ? std::memchr(text, '\0', length) : nullptr;
    const size_t shown = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : length;
    return DecodedReading{charset, text, length, shown, 0, 0, 0};
}
