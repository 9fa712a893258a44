// UTF-8 to UTF-16 one character at a time, the common three-byte form first:
// the scalar kernel, and the steps between a vector kernel's blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "code_points.h"
#include "utf8.h"

namespace kernels::scalar {

// A conversion with no blocks: it takes nothing.
struct NoUtf16Blocks {
    size_t Take(const uint8_t*, char16_t*, size_t&) { return 0; }
};

// Utf8ToUtf16, with `blocks.Take(p, out, written)` converting what a vector
// kernel takes whole at `p` and giving the bytes it took (0 for none); the
// conversion tries it before each character. A byte that can begin no form
// is one U+FFFD, and so is each longest start of a form that stops short.
template <typename Blocks>
size_t ConvertUtf8ToUtf16(const char* text, char16_t* out, size_t room, Blocks& blocks) {
    if (room == 0)
        return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t written = 0;
    while (*p) {
        if (const size_t taken = blocks.Take(p, out, written)) {
            p += taken;
            continue;
        }
        uint8_t c = *p;
        // While three units are left, every character fits, so the room is
        // not tested per character; the common three-byte form comes first.
        if (written + 3 <= room) {
            if (c < 0x80) {
                out[written++] = c;
                ++p;
                continue;
            }
            if ((c & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
                uint32_t value = (c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                if (value >= 0x800 && !IsSurrogate(value)) {
                    out[written++] = static_cast<char16_t>(value);
                    p += 3;
                    continue;
                }
            }
        }
        // A form cut short (the end of the text is no continuation byte) is
        // one U+FFFD for all of its bytes, the practice that Unicode
        // recommends and the platform follows: "%E3%81" cut from an address
        // reads as one character.
        const Utf8Character character = NextUtf8Character(p, SIZE_MAX);
        const uint32_t code = character.code;
        if (code >= kFirstSupplementaryCode) {
            if (written + 2 >= room)
                break;
            out[written++] = HighSurrogateOf(code);
            out[written++] = LowSurrogateOf(code);
        } else {
            if (written + 1 >= room)  // one unit beside the terminator
                break;
            out[written++] = static_cast<char16_t>(code);
        }
        p += character.length;
    }
    out[written++] = 0;
    return written;
}

}  // namespace kernels::scalar
