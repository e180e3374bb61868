// The watch on hidden windows, on Win32: a thread timer of the tool's thread.
#include "target/window_watch.h"

#include <windows.h>

namespace {

// How often the hidden windows are looked at: quicker than a person can show a
// window from a tray icon and close it again, and rarely enough that a window
// hidden all day costs next to nothing.
constexpr UINT kWatchMs = 500;

WatchLook g_look = nullptr;

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_look != nullptr) {
        g_look();
    }
}

// The thread timer of the watch; a timer without a window has its id as owner.
class WatchTimer {
  public:
    WatchTimer() = default;
    WatchTimer(const WatchTimer&) = delete;
    WatchTimer& operator=(const WatchTimer&) = delete;
    ~WatchTimer() { Stop(); }
    void Start() {
        if (id_ == 0) {
            id_ = SetTimer(nullptr, 0, kWatchMs, OnWatchTimer);
        }
    }
    void Stop() {
        if (id_ != 0) {
            KillTimer(nullptr, id_);
            id_ = 0;
        }
    }

  private:
    UINT_PTR id_ = 0;
};

WatchTimer g_watch;

} // namespace

void SysWatchHiddenWindows(WatchLook look) {
    g_look = look;
    if (look != nullptr) {
        g_watch.Start();
    } else {
        g_watch.Stop();
    }
}
