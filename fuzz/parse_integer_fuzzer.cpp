// ParseInteger on any text, against a reader of our own that takes the number
// apart by its syntax and converts its digits with strtoull in pieces small
// enough not to overflow, wrapping as the 64-bit arithmetic does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "number_parsing.h"

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

uint64_t PowerOfTen(size_t exponent) {
    uint64_t power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

int64_t ReferenceParse(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    std::string rest = text.substr(i);
    bool hex = rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0 || rest.rfind("&h", 0) == 0 ||
               rest.rfind("&H", 0) == 0;
    if (hex)
        rest = rest.substr(2);
    size_t digits = 0;
    while (digits < rest.size() && (hex ? IsHexDigit(rest[digits]) : IsDecimalDigit(rest[digits])))
        ++digits;
    rest.resize(digits);

    uint64_t value = 0;
    if (hex) {
        // Only the last sixteen digits stay within 64 bits.
        std::string kept = rest.size() > 16 ? rest.substr(rest.size() - 16) : rest;
        value = kept.empty() ? 0 : std::strtoull(kept.c_str(), nullptr, 16);
    } else {
        for (size_t at = 0; at < rest.size(); at += 18) {
            std::string piece = rest.substr(at, 18);
            value = value * PowerOfTen(piece.size()) + std::strtoull(piece.c_str(), nullptr, 10);
        }
    }
    return static_cast<int64_t>(negative ? 0 - value : value);
}

int64_t ParseExactly(const std::string& text) {
    ExactArea copy = ExactCopy(text);
    return ParseInteger(copy.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str()));  // the text ends at its first zero byte

    const int64_t value = ParseExactly(text);
    const std::string detail = "text " + Visible(text) + " value " + std::to_string(value);
    FUZZ_CHECK(value == ReferenceParse(text),
               "reference " + std::to_string(ReferenceParse(text)) + ", " + detail);
    FUZZ_CHECK(ParseExactly(" " + text) == value, "leading space, " + detail);
    if (text.empty() || (text[0] != ' ' && text[0] != '-' && text[0] != '+')) {
        const auto negated = static_cast<int64_t>(0 - static_cast<uint64_t>(value));
        FUZZ_CHECK(ParseExactly("-" + text) == negated, "minus sign, " + detail);
        FUZZ_CHECK(ParseExactly("+" + text) == value, "plus sign, " + detail);
    }
    return 0;
}
