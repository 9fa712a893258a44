// Windows: arguments come as UTF-16 (wmain) and answers written to a console
// go out as UTF-16 (WriteConsoleW), so that no character is lost at the edge
// in either encoding; redirected output gets the encoding's bytes.
#include <windows.h>

#include <string>

#include "standard_streams.h"
#include "terminal.h"

const char kAnswerLineBreak[] = "\r\n";
const size_t kAnswerLineBreakLength = sizeof kAnswerLineBreak - 1;

namespace {

constexpr UINT kCodePage932 = 932;

bool StandardOutputIsConsole() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool WriteBytes(void*, const char* data, size_t size) {
    return WriteStandardOutput(data, size);
}

// A console writer: the bytes of a character that a write cuts wait for the
// next write, so that each reaches MultiByteToWideChar whole.
struct ConsoleOutput {
    UINT codePage = CP_UTF8;
    std::string pending;
    std::wstring units;
};
ConsoleOutput gConsole;

// Where the last whole character of `data` ends.
size_t WholeCharactersEnd(UINT codePage, const char* data, size_t size) {
    if (codePage == CP_UTF8) {
        size_t start = size;
        for (size_t back = 0; back < 4 && start > 0; ++back) {
            uint8_t c = static_cast<uint8_t>(data[start - 1]);
            if ((c & 0xC0) != 0x80) {
                size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                return size - (start - 1) < need ? start - 1 : size;
            }
            --start;
        }
        return size;
    }
    size_t i = 0;
    while (i < size)
        i += IsDBCSLeadByteEx(codePage, static_cast<BYTE>(data[i])) ? 2 : 1;
    return i > size ? size - 1 : size;
}

bool WriteUnits(const wchar_t* units, size_t count) {
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    while (count > 0) {
        DWORD piece = count > 8192 ? 8192 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteConsoleW(console, units, piece, &written, nullptr) || written == 0)
            return false;
        units += written;
        count -= written;
    }
    return true;
}

bool ConvertAndWrite(const char* data, size_t size) {
    if (size == 0)
        return true;
    int count = MultiByteToWideChar(gConsole.codePage, 0, data, static_cast<int>(size), nullptr, 0);
    if (count <= 0)
        return false;
    gConsole.units.resize(static_cast<size_t>(count));
    MultiByteToWideChar(gConsole.codePage, 0, data, static_cast<int>(size), &gConsole.units[0],
                        count);
    return WriteUnits(gConsole.units.data(), gConsole.units.size());
}

bool WriteToConsole(void*, const char* data, size_t size) {
    gConsole.pending.append(data, size);
    size_t end =
        WholeCharactersEnd(gConsole.codePage, gConsole.pending.data(), gConsole.pending.size());
    bool written = ConvertAndWrite(gConsole.pending.data(), end);
    gConsole.pending.erase(0, end);
    return written;
}

}  // namespace

TerminalEncoding DefaultTerminalEncoding() {
    return StandardOutputIsConsole() ? TerminalEncoding::kUtf8 : TerminalEncoding::kCp932;
}

// Character by character, so that each one the code page lacks is counted
// once, a surrogate pair too. No look-alikes: such a character is "?".
bool TextsInEncoding(TerminalEncoding encoding, std::vector<const char*>* texts, uint64_t* lacked) {
    if (encoding == TerminalEncoding::kUtf8)
        return true;
    static std::vector<std::string> converted;
    converted.resize(texts->size());
    std::wstring units;
    for (size_t i = 0; i < texts->size(); ++i) {
        const char* text = (*texts)[i];
        int count = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
        units.assign(count > 0 ? static_cast<size_t>(count) : 1, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &units[0], count);
        std::string& out = converted[i];
        out.clear();
        for (size_t k = 0; units[k] != L'\0';) {
            int length = units[k] >= 0xD800 && units[k] <= 0xDBFF && units[k + 1] >= 0xDC00 &&
                                 units[k + 1] <= 0xDFFF
                             ? 2
                             : 1;
            char bytes[8];
            BOOL usedDefault = FALSE;
            int written = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, &units[k], length,
                                              bytes, sizeof bytes, nullptr, &usedDefault);
            out.append(bytes, written > 0 ? static_cast<size_t>(written) : 0);
            *lacked += usedDefault ? 1 : 0;
            k += static_cast<size_t>(length);
        }
        (*texts)[i] = out.c_str();
    }
    return true;
}

ByteSink StandardOutputSink(TerminalEncoding encoding) {
    if (!StandardOutputIsConsole())
        return ByteSink{WriteBytes, nullptr};
    gConsole.codePage = encoding == TerminalEncoding::kUtf8 ? CP_UTF8 : kCodePage932;
    return ByteSink{WriteToConsole, nullptr};
}

bool FinishStandardOutput() {
    bool written = ConvertAndWrite(gConsole.pending.data(), gConsole.pending.size());
    gConsole.pending.clear();
    return written;
}
