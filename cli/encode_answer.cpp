// encode: the Encode command's conversion of one text.
#include "encode_answer.h"

#include "terminal.h"

namespace {

constexpr const char* kNotInCodePage = "has no form in code page 932: written as \"?\"";
constexpr const char* kUserDefinedInEuc =
    "is beyond EUC-JP (a user-defined or IBM extension character of code page 932, or one of "
    "its single bytes 0x80, 0xA0, 0xFD-0xFF): written as the desktop program writes it, which "
    "reads back as something else";

// The escaped text as one line, or as the last column of a --tsv row behind
// the text and the charset's name; each character not written as itself is
// named and counted.
class EncodedLine final : public EncodeSink {
public:
    EncodedLine(AnswerContext& context, const char* text, size_t length)
        : context_(context), text_(text), length_(length) {}

    void Lacked(size_t, uint32_t code, EncodeLack lack) override {
        const bool userDefined = lack == EncodeLack::kUserDefinedInEuc;
        ++context_.counts.of[userDefined ? kEncodeUserDefined : kEncodeLacked];
        NameCharacter(context_, code, userDefined ? kUserDefinedInEuc : kNotInCodePage);
    }

    bool Take(const char* encoded, size_t length) override {
        if (context_.options.tsv) {
            AnswerContext& c = context_;
            if (!AppendField(c, text_, length_) || !c.row.Append("\t") ||
                !c.row.Append(CharsetName(c.options.charset)) || !c.row.Append("\t") ||
                !AppendField(c, encoded, length) ||
                !c.row.Append(kAnswerLineBreak, kAnswerLineBreakLength))
                return false;
            c.out.Append(c.row.text(), c.row.length());
            return true;
        }
        context_.out.Append(encoded, length);
        context_.out.Append(kAnswerLineBreak, kAnswerLineBreakLength);
        return true;
    }

private:
    AnswerContext& context_;
    const char* text_;
    size_t length_;
};

}  // namespace

// An empty text, or one of line breaks alone, encodes to nothing: its answer
// is an empty line, so that every text still has its line; so is a text that
// could not be encoded.
bool AnswerEncode(AnswerContext& context, const char* text, size_t length) {
    const EncodeCallOptions options{context.options.charset, EscapeOptionsOf(context.options),
                                    context.form};
    EncodedLine line(context, text, length);
    switch (const ConvertStatus status = Encode(text, length, options, line, &context.memory)) {
        case ConvertStatus::kDone:
            return true;
        case ConvertStatus::kStopped:
            return false;
        case ConvertStatus::kTooLong:
        case ConvertStatus::kNoMemory:
            ++context.counts.of[status == ConvertStatus::kTooLong ? kTooLong : kNoWorkArea];
            return line.Take("", 0);
    }
    return true;
}
