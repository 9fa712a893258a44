// The engine's functions for the page (engine_exports.h): each command plans
// and fills one work area as the window's commands do, and keeps its answer
// in blocks the module owns until the next command.
#include "engine_exports.h"

#include <cstdlib>
#include <cstring>

#include "decode.h"
#include "settings.h"
#include "unicode_encode.h"
#include "unicode_readings.h"
#include "work_buffer.h"

namespace {

// One buffer the module owns from one command to the next.
struct OwnedBlock {
    void* data = nullptr;
    size_t size = 0;

    // At least `needed` bytes, or null; the contents are not kept.
    void* Reserve(size_t needed) {
        if (needed <= size && data)
            return data;
        std::free(data);
        size = 0;
        data = std::malloc(needed);
        if (data)
            size = needed;
        return data;
    }
};

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

OwnedBlock textBlock;  // the page's text for the next command, and its zero

const char* TextOfLength(uint32_t length) {
    if (!textBlock.data || textBlock.size <= length)
        return nullptr;
    char* text = static_cast<char*>(textBlock.data);
    text[length] = '\0';
    return text;
}

// ---- Decode ----

DecodeAnswer decodeAnswer;
OwnedBlock readingsBlock;  // every reading of the last Decode, one after another

int CountOf(CandidateMask candidates) {
    int count = 0;
    for (int i = 0; i < kCharsetCount; ++i)
        count += (candidates >> i) & 1;
    return count;
}

bool Decode(const char* text, uint32_t length, bool autoDetect, CharsetIndex selected) {
    DecodeLayout layout;
    if (!PlanDecode(length, &layout))
        return false;
    WorkBuffer work(layout.size);
    if (!work.data())
        return false;
    std::memcpy(work.data() + layout.textOffset, text, length + 1);
    DecodedEscapes decoded = DecodeEscapes(work.data(), layout, autoDetect, selected);

    // A reading takes up to three bytes per decoded byte; a text near the
    // module's 4 GiB could need more room than its addresses reach.
    size_t slots = CountOf(decoded.choice.candidates);
    if (decoded.bytes > (SIZE_MAX - 1) / 3 / slots)
        return false;
    size_t slotSize = UnicodeReadingRoom(decoded.bytes);
    char* readings = static_cast<char*>(readingsBlock.Reserve(slots * slotSize));
    if (!readings)
        return false;
    decodeAnswer.candidates = decoded.choice.candidates;
    decodeAnswer.detected = decoded.choice.detected;
    // Each reading is made in its own slot, where the page reads it.
    char* slot = readings;
    for (int i = 0; i < kCharsetCount; ++i) {
        const CharsetIndex charset = static_cast<CharsetIndex>(i);
        if (!(decoded.choice.candidates & CandidateOf(charset)))
            continue;
        const UnicodeReading reading = ReadUnicode(
            charset, reinterpret_cast<const uint8_t*>(work.data()), decoded.bytes, slot);
        decodeAnswer.text[charset] = Address(slot);
        decodeAnswer.length[charset] = static_cast<uint32_t>(reading.length);
        decodeAnswer.replacements[charset] = static_cast<uint32_t>(reading.replacements);
        slot += slotSize;
    }
    return true;
}

// ---- Encode ----

EncodeAnswer encodeAnswer;
OwnedBlock resultBlock;
OwnedBlock lackBlock;

class LackList : public EncodeLackReport {
public:
    void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
        ++encodeAnswer.lacks;
        size_t needed = (encodeAnswer.recorded + 1) * 3 * sizeof(uint32_t);
        if (needed > lackBlock.size && !Grow(needed))
            return;  // the count still tells the page how many there were
        uint32_t* entry = static_cast<uint32_t*>(lackBlock.data) + 3 * encodeAnswer.recorded++;
        entry[0] = static_cast<uint32_t>(offset);
        entry[1] = code;
        entry[2] = static_cast<uint32_t>(lack);
    }

private:
    static bool Grow(size_t needed) {
        size_t size = lackBlock.size ? 2 * lackBlock.size : 64 * 3 * sizeof(uint32_t);
        while (size < needed)
            size *= 2;
        void* grown = std::realloc(lackBlock.data, size);
        if (!grown)
            return false;
        lackBlock.data = grown;
        lackBlock.size = size;
        return true;
    }
};

bool Encode(const char* text, uint32_t length, CharsetIndex charset, EscapeOptions options) {
    EncodeLayout layout;
    if (!PlanUnicodeEncode(length, charset, &layout))
        return false;
    WorkBuffer work(layout.size);
    if (!work.data())
        return false;
    std::memcpy(work.data(), text, length);
    LackList lacks;
    EncodedText encoded =
        EncodeUnicodeInWorkArea(work.data(), layout, length, charset, options, &lacks);
    size_t resultLength = encoded.text ? encoded.length : 0;
    char* result = static_cast<char*>(resultBlock.Reserve(resultLength + 1));
    if (!result)
        return false;
    if (resultLength)
        std::memcpy(result, encoded.text, resultLength);
    result[resultLength] = '\0';
    encodeAnswer.text = Address(result);
    encodeAnswer.length = static_cast<uint32_t>(resultLength);
    encodeAnswer.lackList = Address(lackBlock.data);
    return true;
}

CharsetIndex CharsetOf(int32_t index) {
    return index >= kCharsetSjis && index <= kCharsetUtf16 ? static_cast<CharsetIndex>(index)
                                                           : kCharsetUtf8;
}

}  // namespace

char* varnoke_text_buffer(uint32_t length) {
    if (length == UINT32_MAX)
        return nullptr;
    return static_cast<char*>(textBlock.Reserve(length + 1));
}

const DecodeAnswer* varnoke_decode(uint32_t length, int32_t autoDetect, int32_t selected) {
    decodeAnswer = DecodeAnswer();
    const char* text = TextOfLength(length);
    decodeAnswer.done = text && Decode(text, length, autoDetect != 0, CharsetOf(selected));
    return &decodeAnswer;
}

const EncodeAnswer* varnoke_encode(uint32_t length, int32_t charset, int32_t space, int32_t ex1,
                                   int32_t ex2, int32_t upper) {
    encodeAnswer = EncodeAnswer();
    const char* text = TextOfLength(length);
    EscapeOptions options = EscapeOptionsFromToggles(space != 0, ex1 != 0, ex2 != 0, upper != 0);
    encodeAnswer.done = text && Encode(text, length, CharsetOf(charset), options);
    return &encodeAnswer;
}

const SettingAnswer* varnoke_setting(int32_t key, int32_t absent, uint32_t length) {
    static SettingAnswer answer;
    answer = SettingAnswer();
    if (key < 0 || key >= kSettingCount)
        return &answer;
    const SettingKey setting = static_cast<SettingKey>(key);
    const char* text = absent ? SettingTextWhenAbsent(setting) : TextOfLength(length);
    if (!text)
        return &answer;
    const Setting read = ReadSettingText(setting, text);
    answer.set = read.set;
    answer.value = read.value;
    return &answer;
}
