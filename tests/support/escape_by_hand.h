// The escape of one byte as "%" and two digits from `digits`
// ("0123456789ABCDEF" or "0123456789abcdef"), written out by hand so that the
// tests' expected texts do not come from the engine they check.
#pragma once

#include <string>

inline void AppendEscape(unsigned char byte, const char* digits, std::string* out) {
    out->push_back('%');
    out->push_back(digits[byte >> 4]);
    out->push_back(digits[byte & 0x0F]);
}
