// Texts of the window tests: Shift_JIS bytes made legible in failure messages.
#pragma once

#include <cstddef>
#include <string>

// The Shift_JIS bytes as UTF-8 where they form characters, with control bytes
// as \xNN, so that a failing case prints what a person would see.
std::string Legible(const std::string& sjis);

std::string Repeat(const std::string& piece, int times);

// A text in which every position differs from its neighbours' (numbers with
// separators), so that a cut or a lost piece shows.
std::string NumberedText(size_t length);
