#include "cli_session.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "tsv_field.h"
#include "unicode_readings.h"

namespace {

// Beyond this many, characters are only counted: a file of them would bury
// the summary.
constexpr uint64_t kMostNamed = 1000;

bool HasNonAscii(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<uint8_t>(text[i]) >= 0x80)
            return true;
    return false;
}

}  // namespace

CliSession::CliSession(const CliOptions& options, OutputBuffer& out, const char* placeName)
    : options_(options),
      unicode_(options.encoding == TerminalEncoding::kUtf8),
      out_(out),
      placeName_(placeName),
      counts_() {}

char* CliSession::WorkArea(size_t size) {
    char* area = work_.Room(size);
    if (area)
        std::memset(area, 0, size);
    return area;
}

// UTF-8 mode: an ill-formed part becomes U+FFFD, by the engine's UTF8 reading
// of the text's own bytes. Code page 932 mode: the bytes pass as they are,
// and those that form no character are counted.
const char* CliSession::TakeInput(const char* text, size_t* length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    if (unicode_) {
        if (WellFormedUtf8Length(bytes, *length) == *length)
            return text;
        char* room = input_.Room(UnicodeReadingRoom(*length));
        if (!room)
            return nullptr;
        UnicodeReading reading = ReadUnicode(kCharsetUtf8, bytes, *length, room);
        counts_.inputIllFormed += reading.replacements;
        *length = reading.length;
        return room;
    }
    if (HasNonAscii(text, *length)) {
        char* room = input_.Room(UnicodeReadingRoom(*length));
        if (!room)
            return nullptr;
        // The engine's SJIS reading of the text tells which bytes form no
        // character; only its count is kept.
        counts_.inputNoCharacter += ReadUnicode(kCharsetSjis, bytes, *length, room).replacements;
    }
    return text;
}

bool CliSession::Answer(const char* text, size_t length, bool mayHoldZero) {
    ++place_;
    // The program's texts end at their first zero byte, as a text box's do.
    if (const void* zero = mayHoldZero ? std::memchr(text, '\0', length) : nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(zero) - text);
        ++counts_.inputCutAtZero;
    }
    const char* input = TakeInput(text, &length);
    if (!input)
        return false;
    answer_.Clear();
    switch (options_.command) {
        case CliCommand::kEncode:
            return AnswerEncode(input, length);
        case CliCommand::kDecode:
            return AnswerDecode(input, length);
        case CliCommand::kDetect:
            return AnswerDetect(input, length);
        case CliCommand::kNone:
            break;
    }
    return true;
}

void CliSession::NameCharacter(uint32_t code, const char* what) {
    if (++named_ <= kMostNamed)
        std::fprintf(stderr, "varnoke-cli: %s %" PRIu64 ": U+%04" PRIX32 " %s\n", placeName_,
                     place_, code, what);
    else if (named_ == kMostNamed + 1)
        std::fprintf(stderr, "varnoke-cli: further characters are counted, not named\n");
}

bool CliSession::AppendField(const char* text, size_t length) {
    return AppendTsvField(options_.encoding, text, length, answer_);
}
