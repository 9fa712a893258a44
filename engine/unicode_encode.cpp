#include "unicode_encode.h"

#include <cstring>

#include "cp932_escapes.h"
#include "cp932_table.h"
#include "kernels/kernels.h"
#include "kernels/scalar/cp932_escape_blocks.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"
#include "work_buffer.h"

namespace {

void Report(EncodeLackReport* report, size_t offset, uint32_t code, EncodeLack lack) {
    if (report)
        report->Lacked(offset, code, lack);
}

// A character of the UTF-8 text and the code page 932 bytes that the SJIS and
// EUC paths write for it (as Cp932ReadBackBytesOf gives them): 0 where the
// code page lacks it or has only a form that reads back as another character
// (U+00A5 as "\"), which would change the text without a word.
struct Cp932Character {
    size_t length;
    uint16_t bytes;
};

// The code point of the character at `p`, to report it: U+FFFD for an
// ill-formed part.
uint32_t CodeAt(const uint8_t* p, size_t left) {
    return NextUtf8Character(p, left).code;
}

// The character at `p` (not ASCII), of which `left` bytes may be read, with a
// zero byte behind them. Kana and kanji, nearly every such character of a
// Japanese text, take three bytes: that form is taken here from one word,
// whose first two bytes give the code page's block and the third the place
// in it, with one test of the bytes' marks and of the block (none below 0x20,
// which only an overlong form gives, none of the surrogates); every other one
// by NextUtf8Character.
inline Cp932Character NextCp932Character(const uint8_t* p, size_t left) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "p[0] is the word's low byte");
    if (left >= 3) {
        uint32_t w;
        std::memcpy(&w, p, 4);  // the fourth byte is at most the zero behind the text
        const uint32_t block = (w & 0x0Fu) << 6 | (w >> 8 & 0x3Fu), place = w >> 16 & 0x3Fu;
        constexpr uint32_t kSurrogateBlock = 0xD800 / kCp932BlockSize, kSurrogateBlocks = 0x20;
        if ((w & 0xC0C0F0u) == 0x8080E0u && block >= 0x20 &&
            block - kSurrogateBlock >= kSurrogateBlocks)
            return {3, kCp932BlockCodes[kCp932BlockStarts[block] + place]};
    }
    const Utf8Character character = NextUtf8Character(p, left);
    const uint16_t bytes = character.wellFormed && character.code < kFirstSupplementaryCode
                               ? Cp932ReadBackBytesOf(static_cast<char16_t>(character.code))
                               : 0;
    return {character.length, bytes};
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
        const Cp932Character character = NextCp932Character(p + i, length - i);
        const uint16_t bytes = character.bytes;
        // Told before the bytes are overwritten.
        if (bytes == 0)
            Report(report, i, CodeAt(p + i, length - i), EncodeLack::kNotInCodePage);
        else if (euc && HasNoEucForm(bytes))
            Report(report, i, CodeAt(p + i, length - i), EncodeLack::kUserDefinedInEuc);
        if (bytes) {
            p[written++] = static_cast<uint8_t>(bytes);
            if (bytes > 0xFF)
                p[written++] = static_cast<uint8_t>(bytes >> 8);
        } else {
            p[written++] = '?';
        }
        i += character.length;
    }
    p[written] = '\0';
    return written;
}

// The escape of a byte from 0x80 on (a pair's lead, a byte of EUC-JP), which
// is always three characters: by the table, without its count.
inline char* WriteEscapedHighByte(const ByteEscapeTable& table, uint8_t byte, char* out) {
    std::memcpy(out, table.chars[byte], 4);
    return out + 3;
}

// Where one character's escapes end, and how many bytes of the text it took.
struct EscapedCharacter {
    char* end;
    size_t length;
};

// One character (not ASCII) at `i` of the SJIS path (kEuc false) or the EUC
// path that the table of three-byte forms leaves to the code page's rule:
// its bytes escaped at `o`, or "?" where the code page lacks it, which is
// reported. A length of 0, with nothing written, for a character beyond
// EUC-JP's rows in the EUC path. Kept out of the loop of EscapeAsCp932,
// which it would otherwise crowd out of the registers; the table of bytes
// that `options` give is looked up here, which a text without such a
// character (a short line, often) then never does.
template <bool kEuc>
[[gnu::noinline]] EscapedCharacter EscapeOtherCharacter(const uint8_t* p, size_t length, size_t i,
                                                        EscapeOptions options, char* o,
                                                        EncodeLackReport* report) {
    const ByteEscapeTable& table = ByteEscapeTableFor(options);
    const Cp932Character character = NextCp932Character(p + i, length - i);
    const uint8_t first = static_cast<uint8_t>(character.bytes);
    const uint8_t second = character.bytes >> 8;
    if (character.bytes == 0) {
        o += WriteEscapedByte(table, '?', o);
        Report(report, i, CodeAt(p + i, length - i), EncodeLack::kNotInCodePage);
    } else if (kEuc) {
        // A pair's row and cell; or a single byte, behind the shift where
        // it is a half-width katakana (0x80, 0xA0 and 0xFD-0xFF have none).
        if (second) {
            if (IsBeyondJisRows(first))
                return {o, 0};
            uint8_t row, cell;
            SjisPairToEucByTable(first, second, &row, &cell);
            o = WriteEscapedHighByte(table, row, o);
            o = WriteEscapedHighByte(table, cell, o);
        } else {
            if (IsHalfWidthKatakana(first))
                o = WriteEscapedHighByte(table, kEucSingleShift2, o);
            else
                Report(report, i, CodeAt(p + i, length - i), EncodeLack::kUserDefinedInEuc);
            o = WriteEscapedHighByte(table, first, o);
        }
    } else {
        // The lead byte or the single byte (a half-width katakana).
        o = WriteEscapedHighByte(table, first, o);
        if (second)
            o += WriteEscapedByte(table, second, o);
    }
    return {o, character.length};
}

// The SJIS path (kEuc false) or the EUC path of the zero-terminated UTF-8
// text in one pass: each character's code page 932 bytes are escaped as they
// are found, as the desktop program escapes them once the whole text is in
// the code page, and each character lacked is reported. The runs of ASCII
// and of three-byte forms whose escapes `forms` has are the run kernel's.
// Stops at the text's end (the zero behind it), at a zero byte inside it, or
// in the EUC path at a character beyond EUC-JP's rows, whose bytes the
// desktop program takes apart with those behind them; returns where it
// stopped and moves `out` behind the escapes.
template <bool kEuc>
size_t EscapeAsCp932(const uint8_t* p, size_t length, EscapeOptions options,
                     const kernels::Cp932EscapeForms& forms, char** out, EncodeLackReport* report) {
    if (!forms.escapes)
        return 0;  // the tables could not be made
    static const kernels::EscapeCp932RunKernel run = kernels::UnicodeChosenAtStart().escapeCp932Run;
    char* o = *out;
    size_t i = 0;
    for (;;) {
        size_t written;
        // A short run (a short line) without a call.
        i += length - i <= kernels::scalar::kScalarEscapeRun
                 ? kernels::scalar::EscapeCp932Loop(p + i, length - i, forms, o, &written)
                 : run(p + i, length - i, forms, o, &written);
        o += written;
        if (p[i] == 0)
            break;
        const EscapedCharacter other = EscapeOtherCharacter<kEuc>(p, length, i, options, o, report);
        if (other.length == 0)
            break;
        o = other.end;
        i += other.length;
    }
    *out = o;
    return i;
}

// Passes on the characters lacked from an offset on: those before it were
// told already.
class LacksFrom final : public EncodeLackReport {
public:
    LacksFrom(EncodeLackReport* report, size_t from) : report_(report), from_(from) {}
    void Lacked(size_t offset, uint32_t code, EncodeLack lack) override {
        if (offset >= from_)
            Report(report_, offset, code, lack);
    }

private:
    EncodeLackReport* report_;
    size_t from_;
};

// SJIS and EUC: in one pass where it takes the whole text; where it stops
// short, by converting the text to code page 932 in place and encoding that
// as the desktop program does, which gives the same escapes for what the
// pass has done.
EncodedText EncodeThroughCp932(char* work, const EncodeLayout& layout, size_t textBytes,
                               CharsetIndex charset, EscapeOptions options,
                               EncodeLackReport* report) {
    const bool euc = charset == kCharsetEuc;
    const size_t length = TrimTrailingLineBreaks(work, textBytes);
    if (length == 0)
        return EncodedText{nullptr, 0};
    const uint8_t* text = reinterpret_cast<const uint8_t*>(work);
    char* result = work + layout.escapesOffset;
    char* end = result;
    const kernels::Cp932EscapeForms forms = Cp932EscapeFormsFor(euc, options);
    const size_t done = euc ? EscapeAsCp932<true>(text, length, options, forms, &end, report)
                            : EscapeAsCp932<false>(text, length, options, forms, &end, report);
    if (done == length) {
        *end = '\0';
        return EncodedText{result, static_cast<size_t>(end - result)};
    }
    LacksFrom rest(report, done);
    const size_t ansiBytes = ToCp932InPlace(work, length, euc, &rest);
    return EncodeInWorkArea(work, layout, ansiBytes, charset, options);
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
// program's plan holds (3 characters a byte in SJIS, 6 in EUC), with room
// for the run kernel's words around the escapes. UTF8: the text, then the
// escapes, 3 per byte. UTF16: the text, its units (no more than its bytes),
// then the escapes, 6 per unit.
bool PlanUnicodeEncode(int64_t textLength, CharsetIndex charset, EncodeLayout* layout) {
    if (textLength < 0 || textLength > kMaxEncodeTextLength)
        return false;
    const uint64_t length = static_cast<uint64_t>(textLength);
    const uint64_t textRoom = length + 1;
    uint64_t escapesOffset = textRoom, utf16Offset = 0, size = 0;
    if (charset == kCharsetSjis || charset == kCharsetEuc) {
        // The run kernel may read three bytes behind the text's zero, and
        // writes its escapes a word at a time.
        escapesOffset += kernels::kEscapeRunReadsBehind - 1;
        size = escapesOffset + (charset == kCharsetEuc ? 6 : 3) * length + 1 +
               kernels::kEscapeRunSlack;
    } else if (charset == kCharsetUtf8) {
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
    if (charset == kCharsetSjis || charset == kCharsetEuc)
        return EncodeThroughCp932(work, layout, textBytes, charset, options, report);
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
