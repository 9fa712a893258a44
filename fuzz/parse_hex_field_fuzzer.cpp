// ParseHexField on any field of any text, in a copy with no room behind its
// terminator: it reads at most its count of characters (29 at most) and stops
// at the end of the text, and its value is ParseInteger's of "0x" and those
// characters (of the characters alone when raw). The inline reader of escape
// fields must give the low byte of the same value.
//
// Input: byte 0 gives the count (0 to 40) and byte 1 raw (bit 0); the rest,
// zero bytes included, is the text, whose field starts at its first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "number_parsing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t count = data[0] % 41;
    const bool raw = (data[1] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    ExactArea copy = ExactCopy(text);

    const int64_t value = ParseHexField(copy.data(), count, raw);
    std::string field = std::string(copy.data()).substr(0, count < 29 ? count : 29);
    const std::string detail = "text " + Visible(text) + " count " + std::to_string(count) +
                               " raw " + std::to_string(raw) + " value " + std::to_string(value);
    FUZZ_CHECK(value == ParseInteger((raw ? field : "0x" + field).c_str()), detail);

    bool allHexDigits = !field.empty();
    for (char c : field)
        allHexDigits &= IsHexDigit(c);
    if (!raw && allHexDigits && field.size() <= 16)
        FUZZ_CHECK(static_cast<uint64_t>(value) == std::strtoull(field.c_str(), nullptr, 16),
                   detail);

    const int64_t escapeValue = ParseHexField(copy.data(), 2, false);
    FUZZ_CHECK(HexFieldByte(copy.data()) == static_cast<uint8_t>(escapeValue),
               "inline reader " + std::to_string(HexFieldByte(copy.data())) + ", " + detail);
    return 0;
}
