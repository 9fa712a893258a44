// DetectCharset on any text, in a copy with no room behind its terminator.
//
// Beside the range of its result, it must depend on the values of the escapes
// only: the case of their digits, and how a value is spelt ("%4G" is 0x04 as
// "%04" is), change nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "number_parsing.h"

namespace {

// What the scan meets, unit by unit as it takes the text: a plain character,
// or a "%" and the two characters after it; a "%u" and a "%" too close to the
// end stop it.
struct Walk {
    bool escapeSeen = false;
    bool nonAsciiSeen = false;
    bool unitEscape = false;
    std::string canonical;  // the text with every escape spelt "%XX", upper case
};

Walk WalkText(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    Walk walk;
    const char* t = text.c_str();
    size_t i = 0;
    while (i < text.size()) {
        if (t[i] != '%') {
            walk.canonical += t[i++];
            continue;
        }
        if (t[i + 1] == '\0' || t[i + 2] == '\0')
            break;  // "%" or "%x" at the end, "%u" with nothing after it among them
        if (t[i + 1] == 'u') {
            walk.unitEscape = true;
            break;
        }
        auto value = static_cast<uint8_t>(ParseHexField(t + i + 1, 2, false));
        walk.escapeSeen = true;
        walk.nonAsciiSeen |= value >= 0x80;
        walk.canonical += '%';
        walk.canonical += kDigits[value >> 4];
        walk.canonical += kDigits[value & 15];
        i += 3;
    }
    walk.canonical += text.substr(i);
    return walk;
}

std::string FlipHexLetterCase(std::string text) {
    for (char& c : text)
        if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            c = static_cast<char>(c ^ 0x20);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            text += static_cast<char>(data[i]);

    const int result = DetectExactly(text);
    const std::string detail = "text " + Visible(text) + " result " + std::to_string(result);
    const Walk walk = WalkText(text);
    if (walk.unitEscape)
        FUZZ_CHECK(result == 8, detail);
    else if (!walk.escapeSeen)
        FUZZ_CHECK(result == 1, detail);
    else if (!walk.nonAsciiSeen)
        FUZZ_CHECK(result == -1, detail);
    else
        FUZZ_CHECK(result >= 0 && result <= 7, detail);

    FUZZ_CHECK(DetectExactly(FlipHexLetterCase(text)) == result, "case flipped, " + detail);
    FUZZ_CHECK(DetectExactly(walk.canonical) == result,
               "canonical " + Visible(walk.canonical) + ", " + detail);
    return 0;
}
