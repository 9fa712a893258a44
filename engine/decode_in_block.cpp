// The window's Decode, below the work area. A file of its own, apart from the
// entry's other commands, so that the window links none of what only they
// use (the Unicode readings and code page 932's tables).
#include "convert.h"
#include "shown_reading.h"

ConvertStatus DecodeInBlock(char* work, const DecodeLayout& layout, bool autoDetect,
                            CharsetIndex selected, DecodeSink& sink) {
    const DecodedEscapes decoded = DecodeEscapes(work, layout, autoDetect, selected);
    const CandidateMask candidates = sink.Chosen(decoded.choice);
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(candidates & CandidateOf(charset)))
            continue;
        const CodePageReading made = ReadCodePage(work, layout, decoded.bytes, charset);
        DecodedReading reading = Shown(charset, made.text, made.length, true);
        reading.lacked = made.lacked;
        reading.lackedShown = made.lackedShown;
        if (!sink.Take(reading))
            return ConvertStatus::kStopped;
    }
    return ConvertStatus::kDone;
}
