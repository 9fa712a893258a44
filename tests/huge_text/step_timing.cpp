/*
 * Times the text messages of two boxes by putting its own window procedure on top of theirs. The
 * constructor swaps the procedures in, Procedure times and counts the messages, ReportAndSum
 * prints the totals, and the destructor swaps the old ones back. Procedure is static and finds its
 * object through Current, so one clock can be at work at a time.
 */
#include "step_timing.h"

#include <cstdio>
#include <cstring>

void Report(const char* step, size_t bytes, double seconds) {
    std::printf("  %-46s %11zu bytes %8.2f s\n", step, bytes, seconds);
    std::fflush(stdout);
}

BoxMessageClock* BoxMessageClock::Current = nullptr;

BoxMessageClock::BoxMessageClock(HWND dialog) {
    // Set before the first swap, because a message may reach Procedure as soon as a box has it.
    Current = this;
    for (Box& box : boxes_) {
        box.window = GetDlgItem(dialog, box.id);
        box.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(box.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    }
}

// The program's procedures back on top, as they were.
BoxMessageClock::~BoxMessageClock() {
    for (Box& box : boxes_)
        SetWindowLongPtrA(box.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box.previous));
    Current = nullptr;
}

double BoxMessageClock::ReportAndSum() const {
    double sum = 0;
    for (const Box& box : boxes_) {
        for (const Timed& timed : box.timed) {
            if (timed.count == 0)
                continue;
            char step[64];
            std::snprintf(step, sizeof step, "  %s box, %s x%d", box.name, timed.name, timed.count);
            Report(step, timed.bytes, timed.seconds);
            sum += timed.seconds;
        }
    }
    return sum;
}

// Each text message of a box is timed around the procedure it had before.
LRESULT CALLBACK BoxMessageClock::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    for (Box& box : Current->boxes_) {
        if (box.window != window)
            continue;
        for (Timed& timed : box.timed) {
            if (timed.message != message)
                continue;
            Stopwatch clock;
            // CallWindowProcA is needed because the saved value may be a handle, not a plain
            // function address.
            const LRESULT result = CallWindowProcA(box.previous, window, message, wParam, lParam);
            timed.seconds += clock.Seconds();
            ++timed.count;
            size_t bytes = static_cast<size_t>(result);
            // WM_SETTEXT returns a success flag, so its size comes from the text; the other two
            // return a length. This runs after the clock is read and is not timed.
            if (message == WM_SETTEXT)
                bytes = lParam ? std::strlen(reinterpret_cast<const char*>(lParam)) : 0;
            if (bytes > timed.bytes)
                timed.bytes = bytes;
            return result;
        }
        return CallWindowProcA(box.previous, window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
