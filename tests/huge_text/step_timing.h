// The timings of the huge-text tests: a stopwatch, the printed lines, and the
// time the dialog's two boxes spend in their text messages during a command.
#pragma once

#include <windows.h>

#include <cstddef>

#include "resource_ids.h"

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Seconds() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return double(now.QuadPart - start_.QuadPart) / double(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

// One line of the timings: the step, the bytes it handled, its seconds.
void Report(const char* step, size_t bytes, double seconds);

// The time the two boxes spend in their text messages while a command runs:
// each box is subclassed on top of the program's own procedure.
class BoxMessageClock {
public:
    explicit BoxMessageClock(HWND dialog);
    ~BoxMessageClock();
    BoxMessageClock(const BoxMessageClock&) = delete;
    BoxMessageClock& operator=(const BoxMessageClock&) = delete;

    // Prints each box's messages and returns their sum.
    double ReportAndSum() const;

private:
    struct Timed {
        UINT message;
        const char* name;
        int count;
        size_t bytes;  // the most that one message carried
        double seconds;
    };
    struct Box {
        int id;
        const char* name;
        HWND window;
        WNDPROC previous;
        Timed timed[3];
    };

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static BoxMessageClock* Current;
    // A box's three timed messages, none met yet.
    static Box Untimed(int id, const char* name) {
        return {id,
                name,
                nullptr,
                nullptr,
                {{WM_SETTEXT, "WM_SETTEXT", 0, 0, 0},
                 {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH", 0, 0, 0},
                 {WM_GETTEXT, "WM_GETTEXT", 0, 0, 0}}};
    }
    Box boxes_[2] = {Untimed(IDC_ENCODED_BOX, "upper"), Untimed(IDC_PLAIN_BOX, "lower")};
};
