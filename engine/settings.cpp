/*
 * Maps each settings key to its name, its default text and the value read from its text, keeping
 * no state between calls. SettingTextWhenAbsent's text goes through ReadSettingText like a stored
 * one: "" leaves a toggle or coordinate unset, while "1" turns Auto on.
 */
#include "settings.h"

#include "charset.h"
#include "number_parsing.h"

namespace {

// Indexed by SettingKey, so the order must follow the enum's.
const char* const kSettingNames[kSettingCount] = {"Top", "Space", "Ex1",  "Ex2", "Upper",
                                                  "X",   "Y",     "Code", "Auto"};

// Wraps modulo 2^32: 4294967295 becomes -1.
int32_t Low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

const char* SettingName(SettingKey key) {
    return kSettingNames[key];
}

const char* SettingTextWhenAbsent(SettingKey key) {
    switch (key) {
        case kSettingCode:
            return "2";
        case kSettingAuto:
            return "1";
        default:
            return "";
    }
}

Setting ReadSettingText(SettingKey key, const char* text) {
    switch (key) {
        case kSettingX:
        case kSettingY:
            if (!text[0])
                return {false, 0};
            return {true, Low32(ParseInteger(text))};
        case kSettingCode: {
            // Narrowed before the range check, so a parsed 4294967297 counts as 1.
            const int32_t code = Low32(ParseInteger(text));
            return {true, code < kCharsetSjis || code > kCharsetUtf16 ? kCharsetUtf8 : code};
        }
        case kSettingAuto:
            return {true, text[0] == '1'};
        default:  // a toggle
            // Empty text fails here too, its first character being the terminating zero.
            if (text[0] != '0' && text[0] != '1')
                return {false, 0};
            return {true, text[0] == '1'};
    }
}
