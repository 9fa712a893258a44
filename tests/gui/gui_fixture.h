// What the window tests share: one running program for the tests that set
// every input they rely on, and reading the charset highlight off the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "varnoke_window.h"

// The program that most tests drive, started on first use and again if a
// test ended it. Null (with a test failure) when it cannot be started.
VarnokeWindow* SharedApp();
void ShutDownSharedApp();

// Sets the inputs of a conversion: charset, Auto, and the four escape toggles
// (Spc, Ex1, Ex2, Upr) to the given states.
struct EscapeToggles {
    bool spc, ex1, ex2, upr;
};
constexpr EscapeToggles kBuiltInToggles{false, true, true, false};
// The toggles under which the conversion tables of the program are written:
// a space becomes "+", every delimiter is escaped, digits in capitals.
constexpr EscapeToggles kPlainToggles{false, false, false, true};
void SetToggles(const VarnokeWindow& app, EscapeToggles toggles);

// Which charset radio buttons the screen shows highlighted (bit i: RadioOf(i)):
// the highlight brush fills the button beyond its label, where the dialog
// face shows otherwise.
bool ReadHighlights(const VarnokeWindow& app, int* mask, std::string* error);
// Polls the screen until it shows `expected` (the window repaints on its own
// time); gives the last mask read.
bool WaitForHighlights(const VarnokeWindow& app, int expected, int* shown, std::string* error);

// A starting program with the given settings file text, or null with a failure.
::testing::AssertionResult StartApp(VarnokeWindow* app, const char* settings);
