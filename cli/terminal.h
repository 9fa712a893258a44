// The edge between the terminal and the program: which encoding its text is
// in, the command line's texts in that encoding, and standard output, which
// on Windows may be a console that takes UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli_options.h"
#include "line_reader.h"
#include "output_buffer.h"

// The line break that ends each answer and each labelled reading: the
// desktop program's "\r\n" on Windows, "\n" on Linux.
extern const char kAnswerLineBreak[];
extern const size_t kAnswerLineBreakLength;

// UTF-8 on Linux. On Windows code page 932 when standard output is redirected,
// where Japanese pipelines expect it, and UTF-8 when it is a console, which
// shows every character.
TerminalEncoding DefaultTerminalEncoding();

// The command line's texts in the terminal's encoding. Linux: as given.
// Windows: the arguments came as UTF-16 and were made UTF-8; in code page 932
// mode each is converted, a character the code page lacks becoming "?", and
// those are added to `*lacked`. False when memory ran out.
bool TextsInEncoding(TerminalEncoding encoding, std::vector<const char*>* texts, uint64_t* lacked);

// Where the lines come from: standard input's bytes, or on Windows a console,
// whose typed text is read as UTF-16 (ReadConsoleW) and converted to the
// encoding, so that a character typed there reaches the program whole.
ByteSource StandardInputSource(TerminalEncoding encoding);

// In code page 932 mode, the characters typed on a console that the code
// page lacks, read as "?".
uint64_t ConsoleInputLacked();

// Where the answers go: standard output's bytes as they are, or a console,
// which gets each character whole through WriteConsoleW.
ByteSink StandardOutputSink(TerminalEncoding encoding);

// Writes what a console sink holds of a character cut by the last write.
bool FinishStandardOutput();

// Why the last read of standard input or write of standard output failed, in
// the system's own words: strerror on Linux; on Windows the system's message
// for the error code that the failed call left (FormatMessage), since the C
// runtime's errno says "Success" or "Bad file descriptor" for most of them.
const char* StreamErrorText();
