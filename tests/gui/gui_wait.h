// Waiting in the window tests: every wait polls with a limit and keeps this
// thread's messages flowing (the drag source and OLE's calls live on it).
#pragma once

#include <windows.h>

#include <functional>

// Dispatches this thread's pending messages.
void PumpMessages();

// Polls `done` every few milliseconds until it is true or `timeoutMs` pass.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Lets messages flow for a short time in which something must NOT happen.
void Settle(DWORD ms);
