#include "answer.h"

#include <cstring>

#include "decode_answer.h"
#include "detect_answer.h"
#include "encode_answer.h"
#include "unicode_readings.h"

namespace {

bool HasNonAscii(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<uint8_t>(text[i]) >= 0x80)
            return true;
    return false;
}

// decode by standard rules.
bool StandardDecode(const AnswerContext& context) {
    return context.options.command == CliCommand::kDecode && context.form == TextForm::kUtf8 &&
           context.decodeOptions.rules == DecodeRules::kStandard;
}

// UTF-8 mode: an ill-formed part becomes U+FFFD, by the engine's UTF8 reading
// of the text's own bytes. Code page 932 mode: the bytes pass as they are,
// and those that form no character are counted.
const char* TakeInput(AnswerContext& context, const char* text, size_t* length) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    if (StandardDecode(context))
        return text;  // raw bytes are read as bytes, with the escapes around them
    if (context.form == TextForm::kUtf8) {
        if (WellFormedUtf8Length(bytes, *length) == *length)
            return text;
        char* room = context.input.Room(UnicodeReadingRoom(*length));
        if (!room)
            return nullptr;
        UnicodeReading reading = ReadUnicode(kCharsetUtf8, bytes, *length, room);
        context.counts.of[kInputIllFormed] += reading.replacements;
        *length = reading.length;
        return room;
    }
    if (HasNonAscii(text, *length)) {
        char* room = context.input.Room(UnicodeReadingRoom(*length));
        if (!room)
            return nullptr;
        // The engine's SJIS reading of the text tells which bytes form no
        // character; only its count is kept.
        context.counts.of[kInputNoCharacter] +=
            ReadUnicode(kCharsetSjis, bytes, *length, room).replacements;
    }
    return text;
}

}  // namespace

bool AnswerText(AnswerContext& context, const char* text, size_t length, bool mayHoldZero) {
    ++context.place;
    // The program's texts end at their first zero byte, as a text box's do.
    if (const void* zero = mayHoldZero ? std::memchr(text, '\0', length) : nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(zero) - text);
        ++context.counts.of[kInputCutAtZero];
    }
    // By standard rules a UTF-8 byte-order mark at the very start of standard
    // input is not text.
    if (context.fromInput && context.place == 1 && StandardDecode(context) && length >= 3 &&
        std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    if (length >= kLongText && DecodesInPieces(context, text, length)) {
        context.row.Clear();
        return AnswerDecodeInPieces(context, text, length);
    }
    const char* input = TakeInput(context, text, &length);
    if (!input)
        return false;
    context.row.Clear();
    switch (context.options.command) {
        case CliCommand::kEncode:
            return AnswerEncode(context, input, length);
        case CliCommand::kDecode:
            return AnswerDecode(context, input, length);
        case CliCommand::kDetect:
            return AnswerDetect(context, input, length);
        case CliCommand::kNone:
            break;
    }
    return true;
}

size_t LinesForOneAnswer(const AnswerContext& context, const char* lines, size_t length,
                         size_t* count) {
    *count = 0;
    // The first line may begin with a byte-order mark, which is not text.
    if (!context.linesAsOne || context.place == 0)
        return 0;
    return LinesReadAsOne(lines, length < kMostJoinedLines ? length : kMostJoinedLines,
                          context.decodeOptions, count);
}

bool TakesAsciiLinesAsOne(const AnswerContext& context) {
    // The first line may begin with a byte-order mark, which is not text.
    return context.linesAsOne && context.place != 0 && ReadsAsciiLinesAsOne(context.decodeOptions);
}

bool AnswerJoinedLines(AnswerContext& context, char* lines, size_t length, size_t count) {
    if (AnswerDecodedLines(context, lines, length, count - 1)) {
        context.place += count;
        return true;
    }
    for (;;) {
        char* end = static_cast<char*>(std::memchr(lines, '\n', length));
        const size_t line = end ? static_cast<size_t>(end - lines) : length;
        lines[line] = '\0';
        if (!AnswerText(context, lines, line, false))
            return false;
        if (!end)
            return true;
        lines = end + 1;
        length -= line + 1;
    }
}
