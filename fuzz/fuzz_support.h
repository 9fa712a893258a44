// What the fuzz targets share: a failed property aborts with the case shown,
// and the engine's conversions run as the commands run them, but in buffers of
// exactly the planned size, so that AddressSanitizer sees any step outside.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charset_detection.h"
#include "convert.h"
#include "decode.h"
#include "encode.h"
#include "visible_bytes.h"

[[noreturn]] inline void PropertyFailed(const char* property, const std::string& detail) {
    std::fprintf(stderr, "\nproperty failed: %s\n  %s\n", property, detail.c_str());
    std::abort();
}

// The detail is built only when the property fails.
#define FUZZ_CHECK(condition, detail)             \
    do {                                          \
        if (!(condition))                         \
            PropertyFailed(#condition, (detail)); \
    } while (0)

// A zero-filled block of exactly `size` bytes, as the work area is.
class ExactArea {
public:
    explicit ExactArea(size_t size) : bytes_(new char[size]()), size_(size) {}
    char* data() const { return bytes_.get(); }

    // True when the zero-terminated text lies wholly inside the block.
    bool Holds(const char* text) const {
        const char* end = bytes_.get() + size_;
        return text >= bytes_.get() && text < end &&
               std::memchr(text, 0, static_cast<size_t>(end - text)) != nullptr;
    }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

// A zero-terminated copy of a text with no byte of room behind it.
inline ExactArea ExactCopy(const std::string& text) {
    ExactArea copy(text.size() + 1);
    std::memcpy(copy.data(), text.data(), text.size());
    return copy;
}

inline int DetectExactly(const std::string& encoded) {
    ExactArea copy = ExactCopy(encoded);
    return DetectCharset(copy.data());
}

struct Encoding {
    bool present;  // false when there was nothing to encode
    std::string text;
};

// An Encode run on `plain` in a work area of exactly the planned size.
inline Encoding EncodeExactly(const std::string& plain, CharsetIndex charset,
                              EscapeOptions options) {
    EncodeLayout layout;
    FUZZ_CHECK(PlanEncode(static_cast<int64_t>(plain.size()), charset, &layout),
               "text " + Visible(plain));
    ExactArea area(layout.size);
    std::memcpy(area.data(), plain.data(), plain.size());
    EncodedText encoded = EncodeInWorkArea(area.data(), layout, plain.size(), charset, options);
    if (!encoded.text)
        return Encoding{false, std::string()};
    FUZZ_CHECK(area.Holds(encoded.text) && std::strlen(encoded.text) == encoded.length,
               "result outside its work area or of the wrong length, text " + Visible(plain));
    return Encoding{true, std::string(encoded.text, encoded.length)};
}

// One call of a Decode run to its display.
struct DisplayCall {
    bool replace;
    std::string text;
    bool inWorkArea;

    bool operator==(const DisplayCall& other) const {
        return replace == other.replace && text == other.text && inWorkArea == other.inWorkArea;
    }
};

// Records what a Decode run shows and where each text it is handed lies.
class RecordingDisplay : public ReadingDisplay {
public:
    explicit RecordingDisplay(const ExactArea* area) : area_(area) {}
    bool Replace(const char* text, size_t length) override { return Record(true, text, length); }
    bool Append(const char* text, size_t length) override { return Record(false, text, length); }
    std::vector<DisplayCall> calls;

private:
    bool Record(bool replace, const char* text, size_t length) {
        FUZZ_CHECK(text[length] == '\0', "a text handed over without its zero");
        calls.push_back(
            DisplayCall{replace, std::string(text, length), area_ && area_->Holds(text)});
        return true;
    }
    const ExactArea* area_;
};

// The readings of a run composed as the window composes them. With `wanted`
// not zero, the readings of those candidates, whatever was chosen: any set,
// even one that no detection gives.
class RecordingReadings final : public ReadingComposer {
public:
    RecordingReadings(RecordingDisplay& display, CandidateMask wanted)
        : ReadingComposer(display, "\r\n"), wanted_(wanted) {}
    CandidateMask Chosen(const CandidateChoice& chosen) override {
        choice = chosen;
        CandidateChoice asked = chosen;
        if (wanted_)
            asked.candidates = wanted_;
        return ReadingComposer::Chosen(asked);
    }
    CandidateChoice choice{0, false};

private:
    CandidateMask wanted_;
};

// What `run` shows of `encoded`, set where a Decode run plans it in a work
// area of exactly the planned size.
template <typename Run>
std::vector<DisplayCall> RecordDecode(const std::string& encoded, Run run) {
    DecodeLayout layout;
    FUZZ_CHECK(PlanDecode(static_cast<int64_t>(encoded.size()), &layout),
               "encoded " + Visible(encoded));
    ExactArea area(layout.size);
    std::memcpy(area.data() + layout.textOffset, encoded.data(), encoded.size());
    RecordingDisplay display(&area);
    run(area.data(), layout, display);
    return display.calls;
}

// The readings of `candidates` of `encoded`, decoded in UTF-16 mode when
// UTF-16 is the one candidate, by the window's steps below its block.
inline std::vector<DisplayCall> DecodeExactly(const std::string& encoded,
                                              CandidateMask candidates) {
    const CharsetIndex mode = candidates == kCandidateUtf16 ? kCharsetUtf16 : kCharsetSjis;
    return RecordDecode(encoded,
                        [&](char* work, const DecodeLayout& layout, RecordingDisplay& display) {
                            RecordingReadings readings(display, candidates);
                            DecodeInBlock(work, layout, false, mode, readings);
                        });
}

// A Decode run as the window makes it: the candidates chosen while the text
// is decoded, then the readings.
inline std::vector<DisplayCall> DecodeRunExactly(const std::string& encoded, bool autoDetect,
                                                 CharsetIndex selected, CandidateChoice* choice) {
    return RecordDecode(encoded,
                        [&](char* work, const DecodeLayout& layout, RecordingDisplay& display) {
                            RecordingReadings readings(display, 0);
                            DecodeInBlock(work, layout, autoDetect, selected, readings);
                            *choice = readings.choice;
                        });
}

// The same run through the engine's entry, in memory kept from every earlier
// call of the fuzz target, which is never cleared.
inline std::vector<DisplayCall> DecodeByEntry(const std::string& encoded, bool autoDetect,
                                              CharsetIndex selected, CandidateChoice* choice) {
    static ConvertMemory memory;
    RecordingDisplay display(nullptr);
    RecordingReadings readings(display, 0);
    FUZZ_CHECK(Decode(encoded.c_str(), encoded.size(), {autoDetect, selected, TextForm::kCodePage},
                      readings, &memory) == ConvertStatus::kDone,
               "entry refused encoded " + Visible(encoded));
    *choice = readings.choice;
    return display.calls;
}

// An Encode call of the entry, in memory kept from every earlier call.
inline std::string EncodeByEntry(const std::string& text, const EncodeCallOptions& options,
                                 size_t* lacked = nullptr) {
    struct Kept final : EncodeSink {
        std::string text;
        size_t lacks = 0;
        bool Take(const char* result, size_t length) override {
            text.assign(result, length);
            return true;
        }
        void Lacked(size_t, uint32_t, EncodeLack) override { ++lacks; }
    } kept;
    static ConvertMemory memory;
    FUZZ_CHECK(Encode(text.c_str(), text.size(), options, kept, &memory) == ConvertStatus::kDone,
               "entry refused text " + Visible(text));
    if (lacked)
        *lacked = kept.lacks;
    return kept.text;
}

inline bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
