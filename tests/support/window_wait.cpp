/*
 * Polls a condition up to a time limit while dispatching this thread's messages, waking early when
 * new ones arrive.
 */
#include "window_wait.h"

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD intervalMs) {
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        // The unsigned difference stays right when the tick count wraps; a zero limit still allows
        // one look.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, intervalMs, QS_ALLINPUT);
    }
}

void Settle(DWORD ms) {
    WaitUntil([] { return false; }, ms);
}
