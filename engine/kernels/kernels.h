// The engine's hot loops, each a kernel with one implementation per
// instruction set: a scalar twin that every build has, and an SSE2 one where
// the target has SSE2 (x86-64 always; never wasm32). Each implementation is a
// file of its own, kernels/<set>/<kernel>.cpp, and gives exactly what its
// scalar twin gives; fuzz/kernels_fuzzer.cpp compares them on every offset and
// length.
//
// Which implementation the engine runs is chosen here, once, for the whole
// build: namespace `chosen`. Building with VARNOKE_SCALAR_ONLY (the CMake
// option of that name) leaves the scalar twins alone, so that the tests run
// them too.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(VARNOKE_SCALAR_ONLY)
#define VARNOKE_SSE2_KERNELS 1
#endif

// The kernels of each implementation; the engine's public functions of the
// same names (decode.h, unicode_readings.h, code_page.h) say what they do.
namespace kernels {

namespace scalar {
size_t EucToSjis(const uint8_t* euc, char* out, size_t room);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room);  // the native stand-in's
}  // namespace scalar

#if VARNOKE_SSE2_KERNELS
namespace sse2 {
size_t EucToSjis(const uint8_t* euc, char* out, size_t room);
size_t WellFormedUtf8Length(const uint8_t* text, size_t length);
size_t Utf8ToUtf16(const char* text, char16_t* out, size_t room);
}  // namespace sse2
namespace chosen = sse2;
#else
namespace chosen = scalar;
#endif

}  // namespace kernels
