// The engine's functions for the page (engine_exports.h): each command is one
// call of the engine's entry, whose answer is kept in blocks the module owns
// until the next command.
#include "engine_exports.h"

#include <cstring>
#include <new>

#include "code_page.h"
#include "convert.h"
#include "growable_buffer.h"
#include "punycode.h"
#include "settings.h"
#include "text_builder.h"

namespace {

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// The blocks the module owns. They live as long as the module: made once and
// never destroyed, because a module without start code runs the destructors
// of its globals behind every export.
struct ModuleBlocks {
    GrowableBuffer<char> text;       // the page's text for the next command, and its zero
    GrowableBuffer<char> readings;   // every reading of the last Decode, one after another
    ConvertMemory memory;            // the engine's: standard readings stay in it
    GrowableBuffer<uint32_t> parts;  // the last Decode's parts, three words each
    TextBuilder shown;               // those readings as the box shows them
    GrowableBuffer<char> result;     // the last Encode's result
    GrowableBuffer<uint32_t> lacks;
    GrowableBuffer<char16_t> units;  // the last answer's text as UTF-16
};

ModuleBlocks& Blocks() {
    alignas(ModuleBlocks) static unsigned char storage[sizeof(ModuleBlocks)];
    static ModuleBlocks* const blocks = new (storage) ModuleBlocks();
    return *blocks;
}

const char* TextOfLength(uint32_t length) {
    GrowableBuffer<char>& textBlock = Blocks().text;
    char* text = textBlock.data();
    if (!text || textBlock.capacity() <= length)
        return nullptr;
    text[length] = '\0';
    return text;
}

// ---- Decode ----

DecodeAnswer decodeAnswer;

int CountOf(CandidateMask candidates) {
    int count = 0;
    for (int i = 0; i < kCharsetCount; ++i)
        count += (candidates >> i) & 1;
    return count;
}

class ShownText final : public ReadingDisplay {
public:
    bool Replace(const char* text, size_t length) override {
        Blocks().shown.Clear();
        return Blocks().shown.Append(text, length);
    }
    bool Append(const char* text, size_t length) override {
        return Blocks().shown.Append(text, length);
    }
};

// Each reading where the page reads it after the call: the window's in a
// slot of its own, standard readings in the module's ConvertMemory; the text
// of the box composed beside them, each line ended by "\n".
class PageReadings final : public ReadingComposer {
public:
    PageReadings(ShownText& shown, bool standard)
        : ReadingComposer(shown, "\n"), standard_(standard) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        decodeAnswer.candidates = choice.candidates;
        decodeAnswer.detected = choice.detected;
        slots_ = CountOf(choice.candidates);
        return ReadingComposer::Chosen(choice);
    }
    char* ReadingRoom(size_t size) override {
        if (!slot_) {
            // A text near the module's 4 GiB could need more room than its
            // addresses reach.
            if (size > SIZE_MAX / slots_)
                return nullptr;
            slotSize_ = size;
            slot_ = Blocks().readings.Room(slots_ * size);
        } else if (size == slotSize_) {
            slot_ += slotSize_;
        } else {
            slot_ = nullptr;  // every reading of a call has the same room
        }
        return slot_;
    }
    bool Take(const DecodedReading& reading) override {
        // Only a reading in its slot outlasts the call (or, by standard
        // rules, in the module's memory); there are never more than four.
        if ((!standard_ && (!slot_ || reading.text != slot_)) ||
            decodeAnswer.count == kCharsetCount)
            return false;
        DecodeReadingAnswer& answer = decodeAnswer.reading[decodeAnswer.count++];
        answer.charset = reading.byParts ? kCharsetCount : reading.charset;
        answer.text = Address(reading.text);
        answer.length = static_cast<uint32_t>(reading.length);
        answer.replacements = static_cast<uint32_t>(reading.replacements);
        answer.zeros = static_cast<uint32_t>(standard_ ? reading.zeros : reading.cutAtZero());
        answer.best = reading.best || (!standard_ && decodeAnswer.count == 1);
        if (reading.byParts && !TakeParts(reading))
            return false;
        return Show(reading);
    }

private:
    static bool TakeParts(const DecodedReading& reading) {
        uint32_t* list = Blocks().parts.Room(3 * reading.partCount + 1);
        if (!list)
            return false;
        for (size_t i = 0; i < reading.partCount; ++i) {
            const PartCharset& part = reading.parts[i];
            list[3 * i] = static_cast<uint32_t>(part.start);
            list[3 * i + 1] = static_cast<uint32_t>(part.start + part.length);
            list[3 * i + 2] = part.charset();
        }
        decodeAnswer.byParts = 1;
        decodeAnswer.partCount = static_cast<uint32_t>(reading.partCount);
        decodeAnswer.partList = Address(list);
        return true;
    }

    bool standard_;
    size_t slots_ = 1;
    size_t slotSize_ = 0;
    char* slot_ = nullptr;
};

bool Decode(const char* text, uint32_t length, const DecodeOptions& options) {
    ShownText shown;
    PageReadings readings(shown, options.rules == DecodeRules::kStandard);
    Blocks().shown.Clear();
    if (::Decode(text, length, options, readings, &Blocks().memory) != ConvertStatus::kDone ||
        !Blocks().shown.Append("", 0))
        return false;
    decodeAnswer.shown = Address(Blocks().shown.text());
    decodeAnswer.shownLength = static_cast<uint32_t>(Blocks().shown.length());
    return true;
}

// ---- Encode ----

EncodeAnswer encodeAnswer;

// The result, copied where it outlasts the call, and the list of lacks.
class PageEncoding final : public EncodeSink {
public:
    void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
        ++encodeAnswer.lacks;
        const size_t needed = (encodeAnswer.recorded + 1) * 3;
        const size_t keep = encodeAnswer.recorded * 3;
        if (needed > Blocks().lacks.capacity() &&
            !Blocks().lacks.Room(needed < 192 ? 192 : needed, keep))
            return;  // the count still tells the page how many there were
        uint32_t* entry = Blocks().lacks.data() + 3 * encodeAnswer.recorded++;
        entry[0] = static_cast<uint32_t>(offset);
        entry[1] = code;
        entry[2] = static_cast<uint32_t>(lack);
    }
    bool Take(const char* text, size_t length) override {
        char* result = Blocks().result.Room(length + 1);
        if (!result)
            return false;
        std::memcpy(result, text, length + 1);
        encodeAnswer.text = Address(result);
        encodeAnswer.length = static_cast<uint32_t>(length);
        return true;
    }
};

bool Encode(const char* text, uint32_t length, CharsetIndex charset, EscapeOptions options) {
    PageEncoding encoding;
    if (::Encode(text, length, {charset, options, TextForm::kUtf8}, encoding) !=
        ConvertStatus::kDone)
        return false;
    encodeAnswer.lackList = Address(Blocks().lacks.data());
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
    return Blocks().text.Room(length + 1);
}

const DecodeAnswer* varnoke_decode(uint32_t length, int32_t autoDetect, int32_t selected,
                                   int32_t rules, int32_t keepPlus) {
    decodeAnswer = DecodeAnswer();
    const char* text = TextOfLength(length);
    const DecodeOptions options{autoDetect != 0, CharsetOf(selected), TextForm::kUtf8,
                                rules == 1 ? DecodeRules::kStandard : DecodeRules::kWindow,
                                keepPlus != 0};
    decodeAnswer.done = text && Decode(text, length, options);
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

const DetectAnswer* varnoke_detect(uint32_t length) {
    static DetectAnswer answer;
    answer = DetectAnswer();
    if (const char* text = TextOfLength(length)) {
        const Detection detection = Detect(text, length);
        answer.done = 1;
        answer.kind = static_cast<uint32_t>(detection.kind);
        answer.candidates = detection.candidates;
    }
    return &answer;
}

const Utf16Answer* varnoke_utf16(uint32_t address, uint32_t length) {
    static Utf16Answer answer;
    answer = Utf16Answer();
    // No byte of UTF-8 makes more than one unit of UTF-16.
    char16_t* units = length < UINT32_MAX ? Blocks().units.Room(length + 1) : nullptr;
    if (!units)
        return &answer;
    const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    size_t count = 0;
    // Each stretch up to a zero of the text's own, then that zero.
    for (size_t at = 0;; ++at) {
        count += Utf8ToUtf16(text + at, units + count, length + 1 - count) - 1;
        at += std::strlen(text + at);
        if (at >= length)
            break;
        units[count++] = 0;
    }
    answer.done = 1;
    answer.units = Address(units);
    answer.count = static_cast<uint32_t>(count);
    return &answer;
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

const HostAnswer* varnoke_host_to_unicode(uint32_t length) {
    static HostAnswer answer;
    answer = HostAnswer();
    const char* host = TextOfLength(length);
    // A label's Unicode takes at most four bytes for each of its letters.
    char* out =
        host && length <= UINT32_MAX / 4 ? Blocks().result.Room(4 * size_t{length} + 1) : nullptr;
    if (!out)
        return &answer;
    answer.length = static_cast<uint32_t>(HostToUnicode(host, length, out));
    out[answer.length] = '\0';
    answer.text = Address(out);
    answer.done = 1;
    return &answer;
}
