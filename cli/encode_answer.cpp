// encode: the Encode command's conversion of one text.
#include <cstring>

#include "cli_session.h"
#include "terminal.h"
#include "encode.h"
#include "tsv_field.h"
#include "unicode_encode.h"

namespace {

constexpr const char* kNotInCodePage =
    "has no form in code page 932: written as \"?\", as the desktop program writes it";
constexpr const char* kUserDefinedInEuc =
    "is beyond EUC-JP (a user-defined or IBM extension character of code page 932): written "
    "as the desktop program writes it, which reads back as something else";

class LackNamer : public EncodeLackReport {
public:
    LackNamer(CliSession& session, SessionCounts& counts) : session_(session), counts_(counts) {}

    void Lacked(size_t, uint32_t code, EncodeLack lack) override {
        if (lack == EncodeLack::kUserDefinedInEuc) {
            ++counts_.encodeUserDefined;
            session_.NameCharacter(code, kUserDefinedInEuc);
        } else {
            ++counts_.encodeLacked;
            session_.NameCharacter(code, kNotInCodePage);
        }
    }

private:
    CliSession& session_;
    SessionCounts& counts_;
};

}  // namespace

// An empty text, or one of line breaks alone, encodes to nothing: its answer
// is an empty line, so that every text still has its line.
bool CliSession::AnswerEncode(const char* text, size_t length) {
    const CharsetIndex charset = options_.charset;
    const EscapeOptions escape = EscapeOptionsOf(options_);
    EncodedText encoded{"", 0};
    EncodeLayout layout;
    const bool planned = unicode_
                             ? PlanUnicodeEncode(static_cast<int64_t>(length), charset, &layout)
                             : PlanEncode(static_cast<int64_t>(length), charset, &layout);
    char* work = nullptr;
    if (!planned) {
        ++counts_.tooLong;
    } else if (!(work = WorkArea(layout.size))) {
        ++counts_.noWorkArea;
    } else {
        std::memcpy(work, text, length);
        if (unicode_) {
            LackNamer namer(*this, counts_);
            encoded = EncodeUnicodeInWorkArea(work, layout, length, charset, escape, &namer);
        } else {
            // The desktop program writes these as they are, and so does
            // this run, but it tells which.
            if (charset == kCharsetEuc) {
                LackNamer namer(*this, counts_);
                ReportBeyondEuc(text, length, namer);
            }
            encoded = EncodeInWorkArea(work, layout, length, charset, escape);
        }
        if (!encoded.text)
            encoded = EncodedText{"", 0};
    }

    if (options_.tsv) {
        if (!AppendField(text, length) || !answer_.Append("\t") ||
            !answer_.Append(CharsetName(charset)) || !answer_.Append("\t"))
            return false;
        if (!AppendField(encoded.text, encoded.length) ||
            !answer_.Append(kAnswerLineBreak, kAnswerLineBreakLength))
            return false;
        out_.Append(answer_.text(), answer_.length());
        return true;
    }
    out_.Append(encoded.text, encoded.length);
    out_.Append(kAnswerLineBreak, kAnswerLineBreakLength);
    return true;
}
