// Runs the engine's two commands on std::string texts through its entry, in
// the window's code page form, as the commands do.
#pragma once

#include <string>

#include "convert.h"
#include "visible_bytes.h"

// Keeps the escaped text of an Encode call.
struct EncodedKept final : EncodeSink {
    std::string text;
    bool Take(const char* result, size_t length) override {
        text.assign(result, length);
        return true;
    }
};

inline std::string EncodeText(const std::string& text, CharsetIndex charset,
                              EscapeOptions options) {
    EncodedKept kept;
    switch (Encode(text.c_str(), text.size(), {charset, options, TextForm::kCodePage}, kept)) {
        case ConvertStatus::kTooLong:
            return "<too long>";
        case ConvertStatus::kNoMemory:
            return "<no work area>";
        default:
            return kept.text;
    }
}

// Keeps the text that readings make, as a box would hold it.
struct ShownText final : ReadingDisplay {
    std::string shown;
    bool Replace(const char* text, size_t length) override {
        shown.assign(text, length);
        return true;
    }
    bool Append(const char* text, size_t length) override {
        shown.append(text, length);
        return true;
    }
};

// The readings composed with `lineBreak` into `display`, and the candidates.
struct ComposedReadings final : ReadingComposer {
    ComposedReadings(ShownText& display, const char* lineBreak)
        : ReadingComposer(display, lineBreak) {}
    CandidateChoice choice{0, false};
    CandidateMask Chosen(const CandidateChoice& chosen) override {
        choice = chosen;
        return ReadingComposer::Chosen(chosen);
    }
};

struct DecodeOutcome {
    std::string shown;
    CandidateChoice choice;
};

// What a Decode run shows, as the box would hold it, and its candidates.
inline DecodeOutcome DecodeText(const std::string& encoded, bool autoDetect,
                                CharsetIndex selected) {
    ShownText box;
    ComposedReadings sink(box, "\r\n");
    Decode(encoded.c_str(), encoded.size(), {autoDetect, selected, TextForm::kCodePage}, sink);
    return DecodeOutcome{box.shown, sink.choice};
}
