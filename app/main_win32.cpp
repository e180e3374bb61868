// The Win32 entry point: the program's start, then the runtime's shutdown.
#include "app/runtime_win32.h"
#include "app/start.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    StartProgram();
    // The process ends with the code that the quit request carried.
    return ShutdownRuntime();
}
