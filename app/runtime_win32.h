// The Win32 runtime's own end, the window layer's part in it, and the work
// Win32 code runs beside the window, beyond the program's interface in runtime.h.
#pragma once
#include <cstdint>

// The runtime's shutdown: drops the first-idle work not yet run, ends the
// background work, runs the exit callback once, then clears it, and ends the
// window layer. Returns the exit code that the quit request carried.
int32_t ShutdownRuntime();

// The message loop ends with the quit request's code; the shutdown returns it.
void SetQuitCode(int32_t code);

// Blocks from AllocBlock not yet given back.
int32_t LiveBlockCount();

// How the runtime ends the window layer without knowing it: the layer hands
// these over when it starts. `release` runs at the shutdown; `destroySilently`
// at a fatal end, where the windows go without their events.
struct WindowLayerEnd {
    void (*release)();
    void (*destroySilently)();
};
void SetWindowLayerEnd(const WindowLayerEnd* end);

// Work on a thread beside the GUI thread hands the runtime how to end it: the
// shutdown runs `stop` first, once, and `stop` returns when the work has ended.
// One at a time; a later call replaces it. A fatal end leaves the thread to the
// process's end.
void SetBackgroundWorkEnd(void (*stop)());

// Work that must not hold the window back: the message loop runs it once, the
// first time it has nothing to do, so the window is up and painted by then.
// One at a time; a later call replaces it.
void SetFirstIdleWork(void (*work)());
// The message loop's part: runs that work, if any is set, once.
void RunFirstIdleWork();
// True while work is set and has not run: the loop looks for idleness only then.
bool FirstIdleWorkPending();

// A system call that protects a window failed: a line for a debugger
// (OutputDebugString), and the observer hears "failed <call>" with the error
// code. The user sees nothing: the handlers go on as if it had worked.
void TraceFailedCall(const char* call, uint32_t lastError);

// The program's own texts are UTF-8, as in its source: one as the system's wide
// text in out (size characters with the end), which it returns; null is empty.
wchar_t* Widen(const char* utf8, wchar_t* out, int size);
