/*
 * Keeps one program window alive across tests and judges from screen pixels which charset radio
 * buttons are highlighted. SharedApp hands out the same window until it has ended or its dialog is
 * disabled, then replaces it, so a pointer from an earlier call must not be kept. ReadHighlights
 * compares a point on each radio button with a point of bare dialog face, and WaitForHighlights
 * repeats that until the expected mask shows.
 */
#include "gui_fixture.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "gui_paths.h"
#include "window_ids.h"
#include "window_wait.h"
#include "x_display.h"

namespace {

std::unique_ptr<VarnokeWindow> shared;

// A point of the radio button's own background, at its top right, above and
// beyond its label; and a point of bare dialog face just left of the SJIS
// button, for comparison.
POINT HighlightProbe(const VarnokeWindow& app, int charset) {
    RECT rect = app.ControlRect(RadioOf(charset));
    return POINT{rect.right - 2, rect.top + 1};
}

POINT FaceProbe(const VarnokeWindow& app) {
    RECT rect = app.ControlRect(RadioOf(kSjis));
    return POINT{rect.left - 3, (rect.top + rect.bottom) / 2};
}

// COLORREF holds red in its lowest byte, so 0x0000FF gives "ff0000".
std::string Hex(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace

::testing::AssertionResult StartApp(VarnokeWindow* app, const char* settings) {
    std::string error;
    if (!app->Start(Paths().varnokeExe, settings, &error))
        return ::testing::AssertionFailure() << "varnoke.exe did not start: " << error;
    return ::testing::AssertionSuccess();
}

VarnokeWindow* SharedApp() {
    if (shared && shared->Running() && IsWindowEnabled(shared->dialog()))
        return shared.get();
    // This assignment destroys the old window before the new one is started.
    shared = std::make_unique<VarnokeWindow>();
    ::testing::AssertionResult started = StartApp(shared.get(), nullptr);
    if (!started) {
        ADD_FAILURE() << started.message();
        shared.reset();
    }
    return shared.get();
}

void ShutDownSharedApp() {
    shared.reset();
}

void SetToggles(const VarnokeWindow& app, EscapeToggles toggles) {
    app.SetToolbarCheck(IDM_SPACE, toggles.spc);
    app.SetToolbarCheck(IDM_EX1, toggles.ex1);
    app.SetToolbarCheck(IDM_EX2, toggles.ex2);
    app.SetToolbarCheck(IDM_UPPER, toggles.upr);
}

bool ReadHighlights(const VarnokeWindow& app, int* mask, std::string* error) {
    std::vector<POINT> points{FaceProbe(app)};
    for (int charset = 0; charset < 4; ++charset)
        points.push_back(HighlightProbe(app, charset));
    std::vector<COLORREF> colours;
    if (!ReadPixels(points, &colours, error))
        return false;
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    // Without this check every button that is not highlighted would count as highlighted.
    if (colours[0] == highlight) {
        *error = "the dialog face shows the highlight colour: cannot tell the two apart";
        return false;
    }
    *mask = 0;
    for (int charset = 0; charset < 4; ++charset) {
        // Entry 0 is the dialog face, so the buttons start at 1. With buttons 0 and 2 highlighted
        // the mask becomes 1 | 4 = 5.
        COLORREF colour = colours[1 + charset];
        if (colour == highlight)
            *mask |= 1 << charset;
        else if (colour != colours[0]) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "radio %d shows %s at its top right: neither face %s nor highlight %s",
                          RadioOf(charset), Hex(colour).c_str(), Hex(colours[0]).c_str(),
                          Hex(highlight).c_str());
            *error = text;
            return false;
        }
    }
    return true;
}

bool WaitForHighlights(const VarnokeWindow& app, int expected, int* shown, std::string* error) {
    *shown = -1;
    // A failed read ends the wait at once, leaving its reason in error. WaitUntil then reports
    // true, so the result needs both flags.
    bool readable = true;
    bool matched = WaitUntil(
        [&] {
            readable = ReadHighlights(app, shown, error);
            return !readable || *shown == expected;
        },
        3000);
    return readable && matched;
}
