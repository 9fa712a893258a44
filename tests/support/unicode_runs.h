// Runs the engine's Unicode Decode and Encode on std::string texts, as the
// front ends whose text is Unicode do: the candidates as the desktop program
// chooses them, then each candidate's reading as UTF-8.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decode.h"
#include "unicode_encode.h"
#include "unicode_readings.h"

struct UnicodeDecodeOutcome {
    CandidateChoice choice{0, false};
    std::string readings[kCharsetCount];  // empty for an encoding not read
    size_t replacements[kCharsetCount] = {};
};

inline UnicodeDecodeOutcome UnicodeDecodeText(const std::string& encoded, bool autoDetect,
                                              CharsetIndex selected) {
    UnicodeDecodeOutcome outcome;
    DecodeLayout layout;
    if (!PlanDecode(static_cast<int64_t>(encoded.size()), &layout))
        return outcome;
    std::vector<char> work(layout.size);
    std::memcpy(work.data() + layout.textOffset, encoded.data(), encoded.size());
    const DecodedEscapes decoded = DecodeEscapes(work.data(), layout, autoDetect, selected);
    outcome.choice = decoded.choice;
    std::vector<char> room(UnicodeReadingRoom(decoded.bytes));
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(decoded.choice.candidates & CandidateOf(charset)))
            continue;
        const UnicodeReading reading = ReadUnicode(
            charset, reinterpret_cast<const uint8_t*>(work.data()), decoded.bytes, room.data());
        outcome.readings[charset].assign(room.data(), reading.length);
        outcome.replacements[charset] = reading.replacements;
    }
    return outcome;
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
    struct Collect : EncodeLackReport {
        std::vector<EncodeLackSeen>* lacks;
        void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
            lacks->push_back({offset, code, lack});
        }
    };
    UnicodeEncodeOutcome outcome;
    EncodeLayout layout;
    if (!PlanUnicodeEncode(static_cast<int64_t>(text.size()), charset, &layout)) {
        outcome.encoded = "<too long>";
        return outcome;
    }
    std::vector<char> work(layout.size);
    std::memcpy(work.data(), text.data(), text.size());
    Collect collect;
    collect.lacks = &outcome.lacks;
    const EncodedText encoded =
        EncodeUnicodeInWorkArea(work.data(), layout, text.size(), charset, options, &collect);
    if (encoded.text)
        outcome.encoded.assign(encoded.text, encoded.length);
    return outcome;
}
