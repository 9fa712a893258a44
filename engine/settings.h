// The settings file's keys and how each value is read: the window reads them
// from varnoke.ini, the page from the browser's storage, by the same rules.
#pragma once

#include <cstdint>

enum SettingKey : int {
    kSettingTop,  // the five toggles, in the toolbar's order
    kSettingSpace,
    kSettingEx1,
    kSettingEx2,
    kSettingUpper,
    kSettingX,  // the window's left and top edges
    kSettingY,
    kSettingCode,  // the encoding selected at start
    kSettingAuto,  // the Auto box
};

constexpr int kSettingCount = 9;

// The key's name in the settings file ("Top", "Space", ... "Auto").
const char* SettingName(SettingKey key);

// The text an absent key reads as: "2" for Code, "1" for Auto, else "".
const char* SettingTextWhenAbsent(SettingKey key);

// What a key's value sets. `set` is false when the value leaves the built-in
// state: a toggle as the toolbar is built, the window's place computed.
struct Setting {
    bool set;
    int32_t value;  // a toggle's or Auto's 0 or 1, a coordinate, a CharsetIndex
};

// Reads a key's zero-terminated text value (the window's settings file
// holds at most 14 characters of it): a toggle by its first character, "0"
// off and "1" on; X and Y as numbers, when not empty; Code as a number from 0
// to 3, any other giving UTF8; Auto on when it begins with "1". Numbers are
// ParseInteger's, their low 32 bits as a signed number.
Setting ReadSettingText(SettingKey key, const char* text);
