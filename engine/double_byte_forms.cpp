#include "double_byte_forms.h"

#include <cstdlib>

#include "cp932_table.h"
#include "kernels/scalar/double_byte_blocks.h"
#include "sjis_euc_pairs.h"
#include "utf8.h"

namespace {

constexpr size_t kForms = 1 << 16;

// The form of a unit, 0 for none.
uint32_t FormOf(char16_t unit) {
    if (unit == 0)
        return 0;
    char bytes[4] = {};
    const size_t length = WriteTableUnitUtf8(unit, bytes);
    return static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 16 |
           static_cast<uint32_t>(length) << 24;
}

// What the Shift_JIS decoder reads of `first` and `second`, as one character.
char16_t ShiftJisUnit(uint8_t first, uint8_t second) {
    if (IsCp932LeadByte(first))
        return IsCp932TrailByte(second) ? Cp932PairUnit(first, second) : 0;
    if (first <= 0x80)
        return first;
    return IsHalfWidthKatakana(first) ? HalfWidthKatakana(first) : 0;
}

char16_t EucJpUnit(uint8_t first, uint8_t second) {
    if (first == kEucSingleShift2)
        return IsHalfWidthKatakana(second) ? HalfWidthKatakana(second) : 0;
    if (IsEucByte(first))
        return IsEucByte(second)
                   ? Cp932PairUnit(kSjisPairs.lead[first], kSjisPairs.trail[first & 1][second])
                   : 0;
    return first < 0x80 ? first : 0;
}

// The forms of a charset's characters, 0 elsewhere: the pages of the rows
// that no lead byte has are never touched.
template <typename UnitOf>
kernels::DoubleByteForms MakeForms(UnitOf unitOf, kernels::DoubleByteForms charset) {
    uint32_t* forms = static_cast<uint32_t*>(std::calloc(kForms, sizeof(uint32_t)));
    if (!forms)
        return charset;
    for (uint32_t first = 0; first < 256; ++first) {
        const bool lead = kernels::scalar::IsDoubleByteLead(charset, static_cast<uint8_t>(first));
        for (uint32_t second = 0; second < (lead ? 256 : 1); ++second)
            forms[kernels::DoubleBytePlace(first, second, lead)] =
                FormOf(unitOf(static_cast<uint8_t>(first), static_cast<uint8_t>(second)));
    }
    charset.forms = forms;
    return charset;
}

const kernels::DoubleByteForms* Made(const kernels::DoubleByteForms& charset) {
    return charset.forms ? &charset : nullptr;
}

}  // namespace

const kernels::DoubleByteForms* ShiftJisForms() {
    static const kernels::DoubleByteForms charset = MakeForms(
        ShiftJisUnit, kernels::DoubleByteForms{nullptr, {0x81, 0xE0}, {0x9F - 0x81, 0xFC - 0xE0}});
    return Made(charset);
}

const kernels::DoubleByteForms* EucJpForms() {
    // 0x8F leads too, so that the run stops at it.
    static const kernels::DoubleByteForms charset =
        MakeForms(EucJpUnit, kernels::DoubleByteForms{nullptr, {0x8E, 0xA1}, {1, 0xFE - 0xA1}});
    return Made(charset);
}
