#include "web_address.h"

#include <cstring>
#include <new>

#include "cp932_table.h"

namespace {

// The registered browser command is a command line such as
// "browser.exe" "%1": a quote in the address would close the argument and
// let what follows become the browser's own options, and a blank, tab or
// line break would split the address or end the command.
bool BreaksCommandLine(unsigned char byte) {
    return byte < 0x21 || byte == 0x7F || byte == '"';
}

// The backslashes at the end of the address: the registered command quotes
// it ("%1"), and the browser's command-line parser reads a run of
// backslashes before a quote as escapes, so that "http://x/a\" would end in
// a quote. The second byte of a Shift_JIS character (0x5C in ソ) is no
// backslash.
size_t TrailingBackslashes(const char* address) {
    size_t run = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p) {
        if (IsCp932LeadByte(*p) && p[1] != '\0') {
            ++p;
            run = 0;
        } else {
            run = *p == '\\' ? run + 1 : 0;
        }
    }
    return run;
}

}  // namespace

bool IsWebAddress(const char* text) {
    static const char kHttp[] = "http://";
    static const char kHttps[] = "https://";
    return std::strncmp(text, kHttp, sizeof(kHttp) - 1) == 0 ||
           std::strncmp(text, kHttps, sizeof(kHttps) - 1) == 0;
}

std::unique_ptr<char[]> ShellSafeWebAddress(const char* address) {
    static const char kDigits[] = "0123456789ABCDEF";
    const size_t doubled = TrailingBackslashes(address);
    size_t size = 1 + doubled;
    for (const char* p = address; *p; ++p)
        size += BreaksCommandLine(static_cast<unsigned char>(*p)) ? 3 : 1;
    std::unique_ptr<char[]> safe(new (std::nothrow) char[size]);
    if (!safe)
        return safe;
    char* out = safe.get();
    for (const char* p = address; *p; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (BreaksCommandLine(byte)) {
            *out++ = '%';
            *out++ = kDigits[byte >> 4];
            *out++ = kDigits[byte & 0x0F];
        } else {
            *out++ = *p;
        }
    }
    // Doubled, they read as themselves before the closing quote.
    std::memset(out, '\\', doubled);
    out[doubled] = '\0';
    return safe;
}
