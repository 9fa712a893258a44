// Texts of the window tests: Shift_JIS bytes made legible in failure messages.
#pragma once

#include <string>

// The Shift_JIS bytes as UTF-8 where they form characters, with control bytes
// as \xNN, so that a failing case prints what a person would see.
std::string Legible(const std::string& sjis);

std::string Repeat(const std::string& piece, int times);
