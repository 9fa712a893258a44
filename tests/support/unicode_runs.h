// Runs the engine's Decode and Encode on std::string texts in the UTF-8 form,
// as the front ends whose text is Unicode do: the candidates as the desktop
// program chooses them, then each candidate's whole reading as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "code_page_runs.h"
#include "convert.h"
#include "cp932_table.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"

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

inline bool operator==(const EncodeLackSeen& a, const EncodeLackSeen& b) {
    return a.offset == b.offset && a.code == b.code && a.lack == b.lack;
}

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

// The rule that the SJIS and EUC paths keep, step by step: the text becomes
// code page 932, each character as iconv's bytes for it where those read back
// as the character, "?" where not (each such character lacked), and then the
// code page text is encoded as the desktop program encodes it.
inline UnicodeEncodeOutcome EncodeThroughCodePage(const std::string& text, CharsetIndex charset,
                                                  EscapeOptions options) {
    UnicodeEncodeOutcome outcome;
    std::string ansi;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const Utf8Character character = NextUtf8Character(p + i, text.size() - i);
        const uint16_t bytes =
            character.code < 0x10000 ? Cp932BytesOf(static_cast<char16_t>(character.code)) : 0;
        const uint8_t first = bytes & 0xFF, second = bytes >> 8;
        const char16_t back = second ? Cp932PairUnit(first, second) : Cp932SingleUnit(first);
        if (p[i] < 0x80) {
            ansi += static_cast<char>(p[i]);
        } else if (bytes && character.wellFormed && back == character.code) {
            ansi += static_cast<char>(first);
            if (second)
                ansi += static_cast<char>(second);
            if (charset == kCharsetEuc && HasNoEucForm(bytes))
                outcome.lacks.push_back({i, character.code, EncodeLack::kUserDefinedInEuc});
        } else {
            ansi += '?';
            outcome.lacks.push_back({i, character.code, EncodeLack::kNotInCodePage});
        }
        i += character.length;
    }
    outcome.encoded = EncodeText(ansi, charset, options);
    return outcome;
}
