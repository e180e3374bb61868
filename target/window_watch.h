// The watch on hidden windows: a look a few times a second on the tool's
// thread (window_watch_win32.cpp).
#pragma once

// While `look` is set, it runs a few times a second on the tool's thread; null
// stops the watch.
using WatchLook = void (*)();
void SysWatchHiddenWindows(WatchLook look);
