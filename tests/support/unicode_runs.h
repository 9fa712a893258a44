// Runs the engine's Decode and Encode on std::string texts in the UTF-8 form,
// as the front ends whose text is Unicode do: the candidates as the desktop
// program chooses them, then each candidate's whole reading as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert.h"

struct UnicodeDecodeOutcome {
    CandidateChoice choice{0, false};
    std::string readings[kCharsetCount];  // empty for an encoding not read
    size_t replacements[kCharsetCount] = {};
};

inline UnicodeDecodeOutcome UnicodeDecodeText(const std::string& encoded, bool autoDetect,
                                              CharsetIndex selected) {
    struct Collect final : DecodeSink {
        UnicodeDecodeOutcome outcome;
        CandidateMask Chosen(const CandidateChoice& choice) override {
            outcome.choice = choice;
            return choice.candidates;
        }
        bool Take(const DecodedReading& reading) override {
            outcome.readings[reading.charset].assign(reading.text, reading.length);
            outcome.replacements[reading.charset] = reading.replacements;
            return true;
        }
    } collect;
    Decode(encoded.c_str(), encoded.size(), {autoDetect, selected, TextForm::kUtf8}, collect);
    return collect.outcome;
}

struct EncodeLackSeen {
    size_t offset;
    uint32_t code;
    EncodeLack lack;
};

struct UnicodeEncodeOutcome {
    std::string encoded;
    std::vector<EncodeLackSeen> lacks;
};

inline UnicodeEncodeOutcome UnicodeEncodeText(const std::string& text, CharsetIndex charset,
                                              EscapeOptions options) {
    struct Collect final : EncodeSink {
        UnicodeEncodeOutcome outcome;
        void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
            outcome.lacks.push_back({offset, code, lack});
        }
        bool Take(const char* encoded, size_t length) override {
            outcome.encoded.assign(encoded, length);
            return true;
        }
    } collect;
    if (Encode(text.c_str(), text.size(), {charset, options, TextForm::kUtf8}, collect) ==
        ConvertStatus::kTooLong)
        collect.outcome.encoded = "<too long>";
    return collect.outcome;
}
