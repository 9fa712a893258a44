// Windows: arguments come as UTF-16 (wmain) and answers written to a console
// go out as UTF-16 (WriteConsoleW), so that no character is lost at the edge
// in either encoding; redirected output gets the encoding's bytes.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "standard_streams.h"
#include "terminal.h"
#include "utf8.h"

const char kAnswerLineBreak[] = "\r\n";
const size_t kAnswerLineBreakLength = sizeof kAnswerLineBreak - 1;

namespace {

constexpr UINT kCodePage932 = 932;

bool StandardOutputIsConsole() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The system's error code of the last read or write that failed, kept at once:
// later calls may change what GetLastError gives.
DWORD gStreamError = 0;

template <typename Result>
Result Kept(Result result, bool failed) {
    if (failed)
        gStreamError = GetLastError();
    return result;
}

long long ReadBytes(void*, char* buffer, size_t room) {
    SetLastError(0);
    long long got = ReadStandardInput(buffer, room);
    return Kept(got, got < 0);
}

// Code page 932's bytes of `count` UTF-16 units, written into `out` (two
// bytes a unit at most). Character by character, so that each one the code
// page lacks is counted once, a surrogate pair too; no look-alikes: such a
// character is "?".
size_t UnitsToCp932(const wchar_t* units, size_t count, char* out, uint64_t* lacked) {
    size_t written = 0;
    for (size_t k = 0; k < count;) {
        const bool pair =
            k + 1 < count && IsHighSurrogate(units[k]) && IsLowSurrogate(units[k + 1]);
        const int length = pair ? 2 : 1;
        BOOL usedDefault = FALSE;
        int bytes = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, units + k, length,
                                        out + written, 2 * length, nullptr, &usedDefault);
        written += bytes > 0 ? static_cast<size_t>(bytes) : 0;
        *lacked += usedDefault ? 1 : 0;
        k += static_cast<size_t>(length);
    }
    return written;
}

uint64_t gConsoleInputLacked = 0;

// A console reader: ReadConsoleW gives what was typed, a line at a time; a
// high surrogate at the end of a read waits for its low half. A line that
// begins with Ctrl+Z ends the input, as the C runtime takes it.
struct ConsoleInput {
    UINT codePage = CP_UTF8;
    std::wstring units;
    wchar_t pendingHigh = 0;
    bool ended = false;
};
ConsoleInput gConsoleInput;

long long ReadConsoleText(void*, char* buffer, size_t room) {
    ConsoleInput& input = gConsoleInput;
    // A unit gives three bytes at most, in UTF-8 as in code page 932.
    const size_t most = room / 3 > 4096 ? 4096 : room / 3;
    if (input.ended || most < 2)
        return 0;
    input.units.resize(most + 1);
    size_t start = 0;
    if (input.pendingHigh) {
        input.units[0] = input.pendingHigh;
        input.pendingHigh = 0;
        start = 1;
    }
    DWORD got = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), &input.units[start],
                      static_cast<DWORD>(most - start), &got, nullptr))
        return Kept(-1, true);
    size_t count = start + got;
    if (got == 0 || input.units[0] == 0x1A) {
        input.ended = true;
        if (got == 0 || start == 0)
            return 0;
        count = start;
    }
    if (count > 0 && IsHighSurrogate(input.units[count - 1]))
        input.pendingHigh = input.units[--count];
    if (count == 0)
        return ReadConsoleText(nullptr, buffer, room);
    if (input.codePage != CP_UTF8)
        return static_cast<long long>(
            UnitsToCp932(input.units.data(), count, buffer, &gConsoleInputLacked));
    int bytes = WideCharToMultiByte(CP_UTF8, 0, input.units.data(), static_cast<int>(count), buffer,
                                    static_cast<int>(room), nullptr, nullptr);
    return bytes > 0 ? bytes : Kept(-1, true);
}

bool WriteBytes(void*, const char* data, size_t size) {
    SetLastError(0);
    bool written = WriteStandardOutput(data, size);
    return Kept(written, !written);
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
                const size_t form = Utf8FormOf(c).length;
                const size_t need = form ? form : 1;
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
            return Kept(false, true);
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
        return Kept(false, true);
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
        out.assign(2 * units.size() + 1, '\0');
        out.resize(UnitsToCp932(units.data(), units.size() - 1, &out[0], lacked));
        (*texts)[i] = out.c_str();
    }
    return true;
}

ByteSource StandardInputSource(TerminalEncoding encoding) {
    DWORD mode;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        return ByteSource{ReadBytes, nullptr};
    gConsoleInput.codePage = encoding == TerminalEncoding::kUtf8 ? CP_UTF8 : kCodePage932;
    return ByteSource{ReadConsoleText, nullptr};
}

uint64_t ConsoleInputLacked() {
    return gConsoleInputLacked;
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

const char* StreamErrorText() {
    static char text[512];
    DWORD length = gStreamError == 0
                       ? 0
                       : FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, gStreamError, 0, text, sizeof text, nullptr);
    if (length == 0)
        return std::strerror(errno);  // no system call failed, or it has no message
    while (length > 0 &&
           (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' '))
        text[--length] = '\0';
    return text;
}
