// Waiting in the tests that drive a window: every wait polls with a limit and
// keeps this thread's messages flowing (a drag source and OLE's calls can
// live on it).
#pragma once

#include <windows.h>

#include <functional>

// Dispatches this thread's pending messages.
void PumpMessages();

// Polls `done` every `intervalMs` until it is true or `timeoutMs` pass.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, DWORD intervalMs = 10);

// Lets messages flow for a short time in which something must NOT happen.
void Settle(DWORD ms);
