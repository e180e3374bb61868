// The Win32 entry point: the program's start, then the runtime's shutdown.
#include "app/runtime_win32.h"
#include "app/start.h"

#include <windows.h>

// The C runtime's start calls this to patch references to data imported from DLLs
// without dllimport. The program has none (the link checks it), so the runtime's
// version, 2.5 KiB with its helpers and messages, is left out.
extern "C" void _pei386_runtime_relocator() {}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    StartProgram();
    // The process ends with the code that the quit request carried.
    return ShutdownRuntime();
}
