// Windows: the console's text is the program's own code page; bytes pass as
// they are, and nothing is counted here.
#include <cstring>

#include "code_page.h"
#include "terminal_text.h"

const char kAnswerLineBreak[] = "\r\n";
const size_t kAnswerLineBreakLength = sizeof kAnswerLineBreak - 1;

const char* TerminalText::FromTerminal(const char* text, size_t length, size_t* programLength) {
    *programLength = length;
    return text;
}

bool TerminalText::ToTerminal(const char* text, size_t length, OutputBuffer& out) {
    out.Append(text, length);
    return true;
}

// The engine makes every reading: with bytes passing as they are, there is
// nothing to gain here.
bool TerminalText::WritesReadingsOf(CharsetIndex) const {
    return false;
}

bool TerminalText::ReadingToTerminal(CharsetIndex, const char*, size_t, OutputBuffer&, uint64_t*) {
    return false;
}

bool TerminalText::EscapedReadingToTerminal(CharsetIndex, const char*, size_t, OutputBuffer&,
                                            uint64_t*) {
    return false;
}

// The help is written in UTF-8; the console wants the code page, and CR LF.
bool TerminalText::Utf8ToTerminal(const char* text, OutputBuffer& out) {
    size_t length = std::strlen(text);
    char16_t* units = units_.Room(length + 1);
    if (!units)
        return false;
    size_t unitCount = Utf8ToUtf16(text, units, length + 1) - 1;
    char* program = program_.Room(2 * unitCount + 1);
    if (!program)
        return false;
    Utf16ToAnsi(units, program, 2 * unitCount + 1);
    for (const char* p = program; *p; ++p) {
        if (*p == '\n')
            out.Append("\r\n", 2);
        else
            out.Append(p, 1);
    }
    return true;
}
