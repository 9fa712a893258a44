// Readings put together as a box shows them; the window's and the command
// line's, apart from the entry's commands (see decode_in_block.cpp).
#include <cstring>

#include "convert.h"

ReadingComposer::ReadingComposer(ReadingDisplay& display, const char* lineBreak)
    : display_(display), lineBreak_(lineBreak), lineBreakLength_(std::strlen(lineBreak)) {}

// Writes without a bound, so `out` must hold the longest label and its closing zero; the length
// returned leaves out the zero.
size_t LabelOf(const DecodedReading& reading, char* out) {
    size_t length = 0;
    auto add = [&](const char* text) {
        const size_t size = std::strlen(text);
        std::memcpy(out + length, text, size);
        length += size;
    };
    if (!reading.byParts) {
        add(ReadingLabel(reading.charset));
    } else {
        // The charsets already written, so that each is named once, in order of first appearance:
        // parts in A, B, A give "A+B: ".
        CandidateMask named = 0;
        for (size_t i = 0; i < reading.partCount; ++i) {
            const CharsetIndex charset = reading.parts[i].charset();
            if (named & CandidateOf(charset))
                continue;
            if (named)
                add("+");
            named |= CandidateOf(charset);
            add(CharsetName(charset));
        }
        // With no part named, the charset of the whole reading stands in.
        if (!named)
            add(CharsetName(reading.charset));
        add(": ");
    }
    out[length] = '\0';
    return length;
}

// A single reading replaces what the display holds; one of several is appended as label, text and
// line break. The first append that fails skips the rest and makes the result false.
bool ReadingComposer::Show(const DecodedReading& reading) {
    if (!several_)
        return display_.Replace(reading.text, reading.shown);
    char label[kLongestPartsLabel + 1];
    const size_t labelLength = LabelOf(reading, label);
    return display_.Append(label, labelLength) && display_.Append(reading.text, reading.shown) &&
           display_.Append(lineBreak_, lineBreakLength_);
}
