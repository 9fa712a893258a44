// Runs the engine's two commands on std::string texts through its entry, in
// the window's code page form, as the commands do.
#pragma once

#include <string>

#include "convert.h"
#include "visible_bytes.h"

inline std::string EncodeText(const std::string& text, CharsetIndex charset,
                              EscapeOptions options) {
    struct Keep : EncodeSink {
        std::string encoded;
        bool Take(const char* result, size_t length) override {
            encoded.assign(result, length);
            return true;
        }
    } keep;
    switch (Encode(text.c_str(), text.size(), {charset, options, TextForm::kCodePage}, keep)) {
        case ConvertStatus::kTooLong:
            return "<too long>";
        case ConvertStatus::kNoMemory:
            return "<no work area>";
        default:
            return keep.encoded;
    }
}

struct DecodeOutcome {
    std::string shown;
    CandidateChoice choice;
};

// What a Decode run shows, as the box would hold it, and its candidates.
inline DecodeOutcome DecodeText(const std::string& encoded, bool autoDetect,
                                CharsetIndex selected) {
    struct Box final : ReadingDisplay {
        std::string shown;
        bool Replace(const char* text, size_t length) override {
            shown.assign(text, length);
            return true;
        }
        bool Append(const char* text, size_t length) override {
            shown.append(text, length);
            return true;
        }
    } box;
    struct Sink final : ReadingComposer {
        explicit Sink(Box& box) : ReadingComposer(box, "\r\n") {}
        CandidateChoice choice{0, false};
        CandidateMask Chosen(const CandidateChoice& chosen) override {
            choice = chosen;
            return ReadingComposer::Chosen(chosen);
        }
    } sink(box);
    Decode(encoded.c_str(), encoded.size(), {autoDetect, selected, TextForm::kCodePage}, sink);
    return DecodeOutcome{box.shown, sink.choice};
}
