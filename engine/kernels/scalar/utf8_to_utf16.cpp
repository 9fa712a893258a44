/*
 * Converts with the block step that takes nothing, so each character goes the scalar way.
 */
#include "kernels/scalar/utf8_to_utf16.h"

#include "kernels/kernels.h"

namespace kernels::scalar {

size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room) {
    NoUtf16Blocks blocks;
    return ConvertUtf8ToUtf16(text, out, room, blocks);
}

}  // namespace kernels::scalar
