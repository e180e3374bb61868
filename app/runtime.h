// The GUI runtime as the program sees it: blocks, the window and its message
// loop, the message box, the exit and emergency callbacks, the fatal report and
// the observer the tests listen through. Nothing here names Win32, so the
// program also runs over the fake runtime of the native tests.
#pragma once
#include <cstdint>

using Subroutine = void (*)();

constexpr int32_t kMainWindowId = 1375797249; // 0x52010001
// The main window's caption, and the caption of the runtime's error box.
constexpr wchar_t kProgramTitle[] = L"窗口隐藏工具";

void InitRuntime();
void SetExitCallback(Subroutine callback);
// Creates the window of that id with its controls; a failure is fatal.
void LoadWindow(int32_t windowId);
void RunMessageLoop();
// Runs `call` from the message loop once the messages waiting now, input and
// paints included, have had their handlers: never inside another handler. One
// call waits at a time; a later one takes its place.
void RunAfterPendingEvents(Subroutine call);

// The runtime's message box: no owner, one OK button, task-modal; UTF-8 texts.
void ShowMessageBox(const char* text, const char* caption);

// Runs `callback` on the way out of a fatal end or a crash, before the process
// is gone. One callback; a later call replaces it.
void SetEmergencyCallback(Subroutine callback);

// Blocks come from the process heap and are not zero-filled. A failed
// allocation is fatal, so callers never see null.
void* AllocBlock(uint32_t byteCount);
// Ignores null and references into the program's constant data.
void FreeBlock(void* block);

// Runtime error codes the program's own code can raise.
enum RuntimeErrorCode : int32_t {
    kErrorIndexOutOfRange = 1,
    kErrorOutOfMemory = 7,
    kErrorWindowCreation = 8,
    kErrorRuntimeStart = 9,
};

// Shows the error, clears the exit callback and ends the process with -1.
// `systemError` is the system's error code behind it, 0 where there is none.
[[noreturn]] void ReportRuntimeError(int32_t code, const char* message, uint32_t systemError = 0);

// Test hook: told of every raised event, of the exit callback's run, of a
// system call that failed where a window was at risk, and of each window the
// start shows again for a run that ended ("restore", from a step of the start's
// walk in the message loop's idle time, with the window's handle as a). The
// program sets none.
using RuntimeObserver = void (*)(const char* what, int32_t recordId, int32_t a, int32_t b);
void SetRuntimeObserver(RuntimeObserver observer);
void NotifyRuntimeObserver(const char* what, int32_t recordId, int32_t a, int32_t b);
