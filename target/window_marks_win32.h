// What the start's walk asks of the marks: the decision for one window.
#pragma once
#include <windows.h>

// A window marked by a run that has ended is shown again and its mark removed;
// any other window is left as it is. True when it was shown.
bool RestoreIfOrphaned(HWND hwnd);
