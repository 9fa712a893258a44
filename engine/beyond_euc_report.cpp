// The characters that the EUC path of Encode writes as their Shift_JIS
// bytes, told by code page 932's own tables. Apart from Encode itself, so
// that the window, which converts through the platform, links no table.
#include "encode.h"

#include "cp932_table.h"
#include "sjis_euc_pairs.h"

void ReportBeyondEuc(const char* text, size_t length, EncodeLackReport& report) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (size_t i = 0; i < length; ++i) {
        if (!IsCp932LeadByte(p[i])) {
            if (HasNoEucForm(p[i]))
                report.Lacked(i, Cp932SingleUnit(p[i]), EncodeLack::kUserDefinedInEuc);
            continue;
        }
        if (i + 1 == length || !IsCp932TrailByte(p[i + 1]))
            continue;
        if (IsBeyondJisRows(p[i]))
            report.Lacked(i, Cp932PairUnit(p[i], p[i + 1]), EncodeLack::kUserDefinedInEuc);
        ++i;
    }
}
