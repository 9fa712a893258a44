// Runs the engine's two conversions on std::string texts, each in a work area
// of its own, as the commands do.
#pragma once

#include <cstring>
#include <string>

#include "decode.h"
#include "visible_bytes.h"
#include "encode.h"
#include "work_buffer.h"

// Plans the area, copies the text to its start and encodes it there. A refused plan or a failed
// allocation comes back as a marker text, so that a comparison fails with its cause in view.
inline std::string EncodeText(const std::string& text, CharsetIndex charset,
                              EscapeOptions options) {
    EncodeLayout layout;
    if (!PlanEncode(static_cast<int64_t>(text.size()), charset, &layout))
        return "<too long>";
    WorkBuffer work(layout.size);
    if (!work.data())
        return "<no work area>";
    std::memcpy(work.data(), text.data(), text.size());
    EncodedText encoded = EncodeInWorkArea(work.data(), layout, text.size(), charset, options);
    // A null text means there was nothing to encode, and a std::string must not be built from
    // null.
    return encoded.text ? std::string(encoded.text, encoded.length) : std::string();
}

// Collects what a Decode run shows, as the box would hold it.
class StringDisplay : public ReadingDisplay {
public:
    // Starts the shown text afresh, where Append adds to it. Both take C strings, so a reading
    // ends at its first zero byte.
    void Replace(const char* text) override { shown = text; }
    void Append(const char* text) override { shown += text; }
    std::string shown;
};

struct DecodeOutcome {
    std::string shown;
    CandidateChoice choice;
};

inline DecodeOutcome DecodeText(const std::string& encoded, bool autoDetect,
                                CharsetIndex selected) {
    // Returned unchanged when the plan or the allocation fails: no candidates, nothing shown.
    DecodeOutcome outcome{"", {0, false}};
    DecodeLayout layout;
    if (!PlanDecode(static_cast<int64_t>(encoded.size()), &layout))
        return outcome;
    WorkBuffer work(layout.size);
    if (!work.data())
        return outcome;
    std::memcpy(work.data() + layout.textOffset, encoded.data(), encoded.size());
    // Must run before ShowReadings, which needs its result and the same work area.
    const DecodedEscapes decoded = DecodeEscapes(work.data(), layout, autoDetect, selected);
    outcome.choice = decoded.choice;
    StringDisplay display;
    ShowReadings(work.data(), layout, decoded, display);
    outcome.shown = display.shown;
    return outcome;
}
