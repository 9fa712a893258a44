// Readings put together as a box shows them; the window's and the command
// line's, apart from the entry's commands (see decode_in_block.cpp).
#include <cstring>

#include "convert.h"

ReadingComposer::ReadingComposer(ReadingDisplay& display, const char* lineBreak)
    : display_(display), lineBreak_(lineBreak), lineBreakLength_(std::strlen(lineBreak)) {}

bool ReadingComposer::Show(const DecodedReading& reading) {
    if (!several_)
        return display_.Replace(reading.text, reading.shown);
    const char* label = ReadingLabel(reading.charset);
    return display_.Append(label, std::strlen(label)) &&
           display_.Append(reading.text, reading.shown) &&
           display_.Append(lineBreak_, lineBreakLength_);
}
