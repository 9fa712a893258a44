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

// Tabs and line breaks, which a browser leaves out of an address wherever
// they are. (No Shift_JIS character's second byte is one of them.)
bool LeftOutAnywhere(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r';
}

// The address as a browser reads it, into `kept`, which has room for all of
// it: without tabs and line breaks, and without the control bytes and blanks
// at its end, which a line copied from a log often has. Escaped, they would
// become part of the address and open another page.
void KeepWhatTheBrowserReads(const char* address, char* kept) {
    size_t end = std::strlen(address);
    while (end > 0 && static_cast<unsigned char>(address[end - 1]) <= 0x20)
        --end;
    for (size_t i = 0; i < end; ++i)
        if (!LeftOutAnywhere(static_cast<unsigned char>(address[i])))
            *kept++ = address[i];
    *kept = '\0';
}

}  // namespace

bool IsWebAddress(const char* text) {
    static const char kHttp[] = "http://";
    static const char kHttps[] = "https://";
    return std::strncmp(text, kHttp, sizeof(kHttp) - 1) == 0 ||
           std::strncmp(text, kHttps, sizeof(kHttps) - 1) == 0;
}

std::unique_ptr<char[]> ShellSafeWebAddress(const char* text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::unique_ptr<char[]> kept(new (std::nothrow) char[std::strlen(text) + 1]);
    if (!kept)
        return kept;
    KeepWhatTheBrowserReads(text, kept.get());
    const char* const address = kept.get();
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
