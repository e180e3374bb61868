// The Win32 runtime's own end, the window layer's part in it, and the work
// Win32 code runs beside the window, beyond the program's interface in runtime.h.
#pragma once
#include <cstdint>

// The runtime's shutdown: stops the idle work not yet done, runs the exit
// callback once, then clears it, and ends the window layer. Returns the exit code that the quit
// request carried.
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

// Work that must not hold the window back, in short steps on the GUI thread:
// the message loop runs a step each time it has nothing to do, so the window is
// up and painted before the first and answers between them. `step` runs until
// it returns false; the shutdown runs `stop` if it has not, so that the work
// lets go of what it holds. One at a time; a later call replaces it. (A thread
// would cost its stack and the system's state for it long after it ended.)
void SetIdleWork(bool (*step)(), void (*stop)());
// The message loop's part: one step of that work, if any is set.
void RunIdleStep();
// True while work is set and not done: the loop looks for idleness only then.
bool IdleWorkPending();

// Work the runtime runs each time before a message box takes the thread (the
// hotkey service's poll for a key's release, which the box's loop must run).
void SetBeforeMessageBox(void (*work)());

// A system call that protects a window failed: a line for a debugger
// (OutputDebugString), and the observer hears "failed <call>" with the error
// code. The user sees nothing: the handlers go on as if it had worked.
void TraceFailedCall(const char* call, uint32_t lastError);

// The program's own texts are UTF-8, as in its source: one as the system's wide
// text in out (size characters with the end), which it returns; null is empty.
wchar_t* Widen(const char* utf8, wchar_t* out, int size);
