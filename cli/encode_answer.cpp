// encode: the Encode command's conversion of one text.
#include <cstring>

#include "cli_session.h"
#include "cp932_table.h"
#include "terminal.h"
#include "code_page.h"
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

// Code page 932 mode, EUC: a double-byte character whose lead byte is 0xF0
// or above has no EUC-JP code; the desktop program writes its bytes as they
// are, and so does this run, but it tells which.
void CliSession::NameUserDefinedInEuc(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (!IsCp932LeadByte(c) || i + 1 == length ||
            !IsCp932TrailByte(static_cast<uint8_t>(text[i + 1])))
            continue;
        if (c >= 0xF0) {
            const char pair[3] = {text[i], text[i + 1], '\0'};
            char16_t units[3] = {};
            AnsiToUtf16(pair, units, 3);
            ++counts_.encodeUserDefined;
            NameCharacter(units[0], kUserDefinedInEuc);
        }
        ++i;
    }
}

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
            if (charset == kCharsetEuc)
                NameUserDefinedInEuc(text, length);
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
