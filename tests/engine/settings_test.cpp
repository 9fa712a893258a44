#include "settings.h"

#include <gtest/gtest.h>

namespace {

struct SettingCase {
    SettingKey key;
    const char* text;  // null: the key is absent
    bool set;
    int32_t value;
};

TEST(ReadSettingText, ReadsEachKeyAsTheWindowDoes) {
    const SettingCase cases[] = {
        // A toggle: the first character, "0" off and "1" on.
        {kSettingTop, "0", true, 0},
        {kSettingTop, "1", true, 1},
        {kSettingTop, nullptr, false, 0},
        {kSettingSpace, "1", true, 1},
        {kSettingSpace, "yes", false, 0},
        {kSettingSpace, "", false, 0},
        {kSettingEx1, "0x1", true, 0},
        {kSettingEx2, "10", true, 1},
        {kSettingUpper, " 1", false, 0},
        // X and Y: numbers, not clamped; empty leaves the computed place.
        {kSettingX, "-20", true, -20},
        {kSettingX, "", false, 0},
        {kSettingX, nullptr, false, 0},
        {kSettingY, "0x10", true, 16},
        {kSettingY, "abc", true, 0},
        {kSettingX, "4294967297", true, 1},  // the low 32 bits
        {kSettingY, "0xFFFFFFFF", true, -1},
        // Code: 0 to 3, anything else UTF8; absent is UTF8 too.
        {kSettingCode, "3", true, 3},
        {kSettingCode, "0x1", true, 1},
        {kSettingCode, "7", true, 2},
        {kSettingCode, "-1", true, 2},
        {kSettingCode, "abc", true, 0},
        {kSettingCode, "", true, 0},
        {kSettingCode, nullptr, true, 2},
        {kSettingCode, "4294967296", true, 0},
        // Auto: on when it begins with "1", and when absent.
        {kSettingAuto, "0", true, 0},
        {kSettingAuto, "no", true, 0},
        {kSettingAuto, "", true, 0},
        {kSettingAuto, "10", true, 1},
        {kSettingAuto, nullptr, true, 1},
    };
    for (const SettingCase& c : cases) {
        const char* text = c.text ? c.text : SettingTextWhenAbsent(c.key);
        const Setting setting = ReadSettingText(c.key, text);
        const char* shown = c.text ? c.text : "(absent)";
        EXPECT_EQ(setting.set, c.set) << SettingName(c.key) << " \"" << shown << "\"";
        if (c.set) {
            EXPECT_EQ(setting.value, c.value) << SettingName(c.key) << " \"" << shown << "\"";
        }
    }
}

}  // namespace
