#include "unicode_encode.h"

#include "cp932_table.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"
#include "work_buffer.h"

namespace {

// Whether code page 932's bytes for a unit read back as that unit: a few
// units have a form that reads as another one (U+00A5 as "\"), which would
// change the text without a word.
bool ReadsBackAs(uint16_t bytes, uint32_t code) {
    if (bytes > 0xFF)
        return Cp932PairUnit(static_cast<uint8_t>(bytes), static_cast<uint8_t>(bytes >> 8)) == code;
    return Cp932SingleUnit(static_cast<uint8_t>(bytes)) == code;
}

void Report(EncodeLackReport* report, size_t offset, uint32_t code, EncodeLack lack) {
    if (report)
        report->Lacked(offset, code, lack);
}

// Converts the UTF-8 text to code page 932 where it lies (no character has
// more bytes there than in UTF-8), "?" for a character it lacks, and returns
// the new length. With `euc`, a character whose lead byte EUC-JP has no row
// for is reported too.
size_t ToCp932InPlace(char* text, size_t length, bool euc, EncodeLackReport* report) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        if (p[i] < 0x80) {
            p[written++] = p[i++];
            continue;
        }
        const Utf8Character character = NextUtf8Character(p + i, length - i);
        const uint16_t bytes = character.code < kFirstSupplementaryCode
                                   ? Cp932BytesOf(static_cast<char16_t>(character.code))
                                   : 0;
        if (bytes && character.wellFormed && ReadsBackAs(bytes, character.code)) {
            p[written++] = static_cast<uint8_t>(bytes);
            if (bytes > 0xFF) {
                p[written++] = static_cast<uint8_t>(bytes >> 8);
                if (euc && IsBeyondJisRows(bytes & 0xFF))
                    Report(report, i, character.code, EncodeLack::kUserDefinedInEuc);
            }
        } else {
            p[written++] = '?';
            Report(report, i, character.code, EncodeLack::kNotInCodePage);
        }
        i += character.length;
    }
    p[written] = '\0';
    return written;
}

// The UTF-16 units of the UTF-8 text, zero-terminated; a character beyond
// U+FFFF gives its two surrogate units.
void ToUtf16(const char* text, size_t length, char16_t* units) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; i < length;) {
        const Utf8Character character = NextUtf8Character(p + i, length - i);
        const uint32_t code = character.code;
        if (code >= kFirstSupplementaryCode) {
            *units++ = HighSurrogateOf(code);
            *units++ = LowSurrogateOf(code);
        } else {
            *units++ = static_cast<char16_t>(code);
        }
        i += character.length;
    }
    *units = 0;
}

}  // namespace

// SJIS and EUC: the text becomes code page 932 where it lies, so the desktop
// program's plan holds. UTF8: the text, then the escapes, 3 per byte. UTF16:
// the text, its units (no more than its bytes), then the escapes, 6 per unit.
bool PlanUnicodeEncode(int64_t textLength, CharsetIndex charset, EncodeLayout* layout) {
    if (charset == kCharsetSjis || charset == kCharsetEuc)
        return PlanEncode(textLength, charset, layout);
    if (textLength < 0 || textLength > kMaxEncodeTextLength)
        return false;
    const uint64_t length = static_cast<uint64_t>(textLength);
    const uint64_t textRoom = length + 1;
    uint64_t escapesOffset = textRoom, utf16Offset = 0, size = 0;
    if (charset == kCharsetUtf8) {
        size = escapesOffset + 3 * length + 1;
    } else {
        utf16Offset = AlignToUnit(textRoom);
        escapesOffset = utf16Offset + 2 * textRoom;
        size = escapesOffset + 6 * length + 1;
    }
    if (size > SIZE_MAX)
        return false;
    *layout = EncodeLayout{static_cast<size_t>(size), static_cast<size_t>(textRoom),
                           static_cast<size_t>(escapesOffset), static_cast<size_t>(utf16Offset), 0};
    return true;
}

EncodedText EncodeUnicodeInWorkArea(char* work, const EncodeLayout& layout, size_t textBytes,
                                    CharsetIndex charset, EscapeOptions options,
                                    EncodeLackReport* report) {
    if (charset == kCharsetSjis || charset == kCharsetEuc) {
        const size_t ansiBytes = ToCp932InPlace(work, textBytes, charset == kCharsetEuc, report);
        return EncodeInWorkArea(work, layout, ansiBytes, charset, options);
    }
    const size_t length = TrimTrailingLineBreaks(work, textBytes);
    if (length == 0)
        return EncodedText{nullptr, 0};
    const ByteEscapeTable& bytes = ByteEscapeTableFor(options);
    char* result = work + layout.escapesOffset;
    char* end;
    if (charset == kCharsetUtf8) {
        end = EscapeBytes(reinterpret_cast<const uint8_t*>(work), bytes, result);
    } else {
        char16_t* units = reinterpret_cast<char16_t*>(work + layout.utf16Offset);
        ToUtf16(work, length, units);
        end = EscapeUnits(units, bytes, MakeUnitEscapeFormat(options.hexLetter), result);
    }
    *end = '\0';
    return EncodedText{result, static_cast<size_t>(end - result)};
}
