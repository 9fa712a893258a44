// The engine's own code page 932 (cp932_table.h), which the native and
// WebAssembly builds convert by, against the platform's conversions, which
// the desktop program converts by: every single byte, every lead-trail pair
// and every BMP unit. Built for Windows only, where the platform is the
// reference (under Wine with code page 932 too).
//
// What must agree:
//   - bytes to units: each single byte and each pair gives the unit that the
//     platform's conversion gives with the flags the program uses (none),
//     and where the engine has none (0), the platform gives its default
//     unit U+30FB. (With MB_ERR_INVALID_CHARS the platform also rejects
//     0xA0 and 0xFD-0xFF, which it maps all the same.)
//   - units to bytes, without look-alikes (WC_NO_BEST_FIT_CHARS): where the
//     platform writes a form, Cp932ReadBackBytesOf gives the same bytes, and
//     0 exactly where the platform writes the default character. Where
//     several forms read as one unit (the NEC and IBM duplicates), this
//     holds the engine to the platform's pick among them;
//   - the few units whose form reads back as another: Cp932BytesOf gives
//     what the platform writes with its default flags (U+00A5 as "\"), but
//     for kIconvOnlyForms. The platform's other look-alikes (é as "e") the
//     engine does not have: there it writes the default character.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "code_points.h"
#include "cp932_table.h"

namespace {

constexpr UINT kCodePage = 932;

constexpr char16_t kPlatformDefaultUnit = 0x30FB;

// Units whose iconv form reads back as another, which the platform writes as
// the default character (under Wine 8): what the native build's Utf16ToAnsi
// writes for them differs from the Windows build's.
constexpr char16_t kIconvOnlyForms[] = {0x2014, 0x2016, 0x203E, 0x2212, 0x301C};

// The platform's unit of one character's bytes, 0 where they give more or
// fewer than one.
char16_t PlatformUnitOf(const char* bytes, int length) {
    wchar_t units[4] = {};
    const int count = MultiByteToWideChar(kCodePage, 0, bytes, length, units, 4);
    return count == 1 ? static_cast<char16_t>(units[0]) : 0;
}

// The unit the engine's conversion gives for a table's unit.
char16_t AsConverted(char16_t unit) {
    return unit ? unit : kPlatformDefaultUnit;
}

bool IsIconvOnlyForm(char16_t unit) {
    for (char16_t listed : kIconvOnlyForms)
        if (listed == unit)
            return true;
    return false;
}

// The platform's bytes of a unit, first byte low as cp932_table.h has them;
// 0 where it writes the default character.
uint16_t PlatformBytesOf(char16_t unit, DWORD flags) {
    const wchar_t wide = static_cast<wchar_t>(unit);
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    const int count =
        WideCharToMultiByte(kCodePage, flags, &wide, 1, bytes, 4, nullptr, &usedDefault);
    if (usedDefault || count < 1 || count > 2)
        return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) |
                                 (count == 2 ? static_cast<uint8_t>(bytes[1]) << 8 : 0));
}

// Collects the differences, and shows the first few of them.
class Differences {
public:
    explicit Differences(const char* what) : what_(what) {}
    ~Differences() { EXPECT_EQ(count_, 0) << what_ << ":" << examples_; }

    void Add(const char* format, unsigned a, unsigned b, unsigned c) {
        if (count_++ < 40) {
            char line[96];
            std::snprintf(line, sizeof line, format, a, b, c);
            examples_ += "\n  ";
            examples_ += line;
        }
    }

private:
    const char* what_;
    int count_ = 0;
    std::string examples_;
};

TEST(Cp932TablePlatform, CodePageIs932) {
    ASSERT_EQ(GetACP(), kCodePage) << "the run needs code page 932 (LANG and LC_ALL ja_JP)";
}

TEST(Cp932TablePlatform, EverySingleByteReadsAsThePlatformReadsIt) {
    Differences differences("single bytes: byte, engine, platform");
    for (int c = 1; c < 0x100; ++c) {
        const uint8_t byte = static_cast<uint8_t>(c);
        if (IsCp932LeadByte(byte))
            continue;
        const char bytes[1] = {static_cast<char>(byte)};
        const char16_t platform = PlatformUnitOf(bytes, 1);
        if (AsConverted(Cp932SingleUnit(byte)) != platform)
            differences.Add("0x%02X: U+%04X, U+%04X", byte, Cp932SingleUnit(byte), platform);
    }
}

TEST(Cp932TablePlatform, EveryPairReadsAsThePlatformReadsIt) {
    Differences differences("pairs: bytes, engine, platform");
    for (int lead = 0x81; lead < 0x100; ++lead) {
        if (!IsCp932LeadByte(static_cast<uint8_t>(lead)))
            continue;
        for (int trail = kCp932FirstTrail; trail <= kCp932LastTrail; ++trail) {
            if (!IsCp932TrailByte(static_cast<uint8_t>(trail)))
                continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t engine =
                Cp932PairUnit(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            const char16_t platform = PlatformUnitOf(bytes, 2);
            if (AsConverted(engine) != platform)
                differences.Add("0x%04X: U+%04X, U+%04X", static_cast<unsigned>(lead << 8 | trail),
                                engine, platform);
        }
    }
}

// The bytes below are shown as the text has them: first byte first.
unsigned InTextOrder(uint16_t bytes) {
    return bytes > 0xFF ? static_cast<unsigned>((bytes & 0xFF) << 8 | bytes >> 8) : bytes;
}

TEST(Cp932TablePlatform, EveryUnitIsWrittenAsThePlatformWritesIt) {
    Differences exact("units without look-alikes: unit, engine, platform");
    Differences others("units whose form reads as another: unit, engine, platform");
    for (uint32_t code = 1; code < 0x10000; ++code) {
        if (IsSurrogate(code))
            continue;
        const char16_t unit = static_cast<char16_t>(code);
        const uint16_t engine = Cp932ReadBackBytesOf(unit);
        const uint16_t platform = PlatformBytesOf(unit, WC_NO_BEST_FIT_CHARS);
        if (engine != platform)
            exact.Add("U+%04X: %04X, %04X", code, InTextOrder(engine), InTextOrder(platform));
        const uint16_t platformBestFit = PlatformBytesOf(unit, 0);
        if (IsIconvOnlyForm(unit)) {
            if (engine != 0 || Cp932BytesOf(unit) == 0 || platformBestFit != 0)
                others.Add("U+%04X (listed): %04X, %04X", code, InTextOrder(Cp932BytesOf(unit)),
                           InTextOrder(platformBestFit));
        } else if (engine == 0 && Cp932BytesOf(unit) != 0 && Cp932BytesOf(unit) != platformBestFit)
            others.Add("U+%04X: %04X, %04X", code, InTextOrder(Cp932BytesOf(unit)),
                       InTextOrder(platformBestFit));
    }
}

}  // namespace
