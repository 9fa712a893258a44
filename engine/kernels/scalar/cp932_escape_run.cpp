/*
 * Gives the inline escape loop a plain function that an EscapeCp932RunKernel can point to.
 */
#include "kernels/kernels.h"
#include "kernels/scalar/cp932_escape_blocks.h"

namespace kernels::scalar {

size_t EscapeCp932Run(const uint8_t* text, size_t length, const Cp932EscapeForms& forms, char* out,
                      size_t* written) {
    // `text[length]` must be zero, since the loop's ASCII steps never check `length`.
    return EscapeCp932Loop(text, length, forms, out, written);
}

}  // namespace kernels::scalar
