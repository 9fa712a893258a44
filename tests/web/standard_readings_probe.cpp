// The engine's standard readings as a WebAssembly module for the browser
// test that compares them with the browser's own decoders
// (standard_decoders.test.mjs). The test writes a text into the input
// buffer, reads it in a charset, and takes the reading from the output buffer.
#include <cstddef>
#include <cstdint>

#include "standard_readings.h"

#define PROBE_EXPORT(name) __attribute__((export_name(#name))) name

namespace {

constexpr size_t kInputRoom = 4096;
char input[kInputRoom];
char output[StandardReadingRoom(kInputRoom)];
StandardReading last;

}  // namespace

extern "C" {

char* PROBE_EXPORT(probe_input)() {
    return input;
}

const char* PROBE_EXPORT(probe_output)() {
    return output;
}

uint32_t PROBE_EXPORT(probe_input_room)() {
    return kInputRoom;
}

// The reading of the first `length` bytes of the input; its length in bytes.
uint32_t PROBE_EXPORT(probe_read)(int32_t charset, uint32_t length, int32_t keepPlus) {
    if (length > kInputRoom || charset < 0 || charset >= kCharsetCount)
        return 0;
    last = ReadStandard(static_cast<CharsetIndex>(charset), input, length,
                        StandardOptions{keepPlus != 0}, output);
    return static_cast<uint32_t>(last.length);
}

uint32_t PROBE_EXPORT(probe_replacements)() {
    return static_cast<uint32_t>(last.replacements);
}

}  // extern "C"
