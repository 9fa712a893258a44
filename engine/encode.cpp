#include "encode.h"

#include "code_page.h"
#include "cp932_table.h"
#include "sjis_euc_pairs.h"
#include "work_buffer.h"

namespace {

char* EncodeEuc(const uint8_t* text, const ByteEscapeTable& bytes, const EscapeFormat& format,
                char* out) {
    for (size_t i = 0; text[i];) {
        uint8_t c = text[i];
        uint8_t t = text[i + 1];  // the terminator when c is the last byte
        if (IsJisRowLead(c) && IsCp932TrailByte(t)) {
            uint8_t first, second;
            SjisPairToEuc(c, t, &first, &second);
            out += WriteByteEscape(first, format, out);
            out += WriteByteEscape(second, format, out);
            i += 2;
        } else if (IsHalfWidthKatakana(c)) {
            out += WriteByteEscape(kEucSingleShift2, format, out);
            out += WriteByteEscape(c, format, out);
            i += 1;
        } else {
            out += WriteEscapedByte(bytes, c, out);
            i += 1;
        }
    }
    return out;
}

}  // namespace

size_t TrimTrailingLineBreaks(char* text, size_t length) {
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        --length;
    text[length] = '\0';
    return length;
}

// Worst cases per byte of text: an escape of 3 characters (SJIS); 6 for a
// half-width katakana in EUC-JP or a unit in UTF-16; 9 for a half-width
// katakana in UTF-8, whose one byte becomes three escaped UTF-8 bytes. The
// escapes overwrite the text and the UTF-16 form once they are consumed. The
// UTF-8 form (at most 3L bytes) starts at 6L + 2, so the escapes of its first
// k bytes, at most 3k characters and one zero byte, stay behind its unread
// bytes, which start at 6L + 2 + k.
bool PlanEncode(int64_t textLength, CharsetIndex charset, EncodeLayout* layout) {
    if (textLength < 0 || textLength > kMaxEncodeTextLength)
        return false;
    uint64_t length = static_cast<uint64_t>(textLength);
    uint64_t textRoom = length + 1;
    uint64_t escapesOffset = 0, utf16Offset = 0, utf8Offset = 0, size = 0;
    switch (charset) {
        case kCharsetSjis:
            escapesOffset = textRoom;
            size = escapesOffset + 3 * length + 1;
            break;
        case kCharsetEuc:
            escapesOffset = textRoom;
            size = escapesOffset + 6 * length + 1;
            break;
        case kCharsetUtf16: {
            uint64_t escapesRoom = 6 * length + 1;
            utf16Offset = AlignToUnit(escapesRoom > textRoom ? escapesRoom : textRoom);
            size = utf16Offset + 2 * textRoom;
            break;
        }
        case kCharsetUtf8: {
            utf16Offset = AlignToUnit(textRoom);
            uint64_t utf16End = utf16Offset + 2 * textRoom;
            uint64_t unreadAhead = 6 * length + 2;
            utf8Offset = unreadAhead > utf16End ? unreadAhead : utf16End;
            size = utf8Offset + 3 * textRoom;
            break;
        }
    }
    if (size > SIZE_MAX)
        return false;
    *layout = EncodeLayout{static_cast<size_t>(size), static_cast<size_t>(textRoom),
                           static_cast<size_t>(escapesOffset), static_cast<size_t>(utf16Offset),
                           static_cast<size_t>(utf8Offset)};
    return true;
}

EncodedText EncodeInWorkArea(char* work, const EncodeLayout& layout, size_t textBytes,
                             CharsetIndex charset, EscapeOptions options) {
    if (TrimTrailingLineBreaks(work, textBytes) == 0)
        return EncodedText{nullptr, 0};

    const uint8_t* text = reinterpret_cast<const uint8_t*>(work);
    const EscapeFormat format = MakeEscapeFormat(options.hexLetter);
    const ByteEscapeTable& bytes = ByteEscapeTableFor(options);
    char* result = work + layout.escapesOffset;
    char* end = result;
    switch (charset) {
        case kCharsetSjis:
            end = EscapeBytes(text, bytes, result);
            break;
        case kCharsetEuc:
            end = EncodeEuc(text, bytes, format, result);
            break;
        case kCharsetUtf8: {
            char16_t* units = reinterpret_cast<char16_t*>(work + layout.utf16Offset);
            char* utf8 = work + layout.utf8Offset;
            AnsiToUtf16(work, units, layout.textRoom);
            Utf16ToUtf8(units, utf8, layout.size - layout.utf8Offset);
            end = EscapeBytes(reinterpret_cast<const uint8_t*>(utf8), bytes, result);
            break;
        }
        case kCharsetUtf16: {
            const UnitEscapeFormat unitFormat = MakeUnitEscapeFormat(options.hexLetter);
            char16_t* units = reinterpret_cast<char16_t*>(work + layout.utf16Offset);
            AnsiToUtf16(work, units, layout.textRoom);
            end = EscapeUnits(units, bytes, unitFormat, result);
            break;
        }
    }
    *end = '\0';
    return EncodedText{result, static_cast<size_t>(end - result)};
}
