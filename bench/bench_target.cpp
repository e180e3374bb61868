// The window the benchmark hides and shows:
//   wh_bench_target <x> <y> <w> <h> <title> [--popups <n>]
// Prints "window=<decimal hwnd>", then "hidden" or "shown" the moment its own
// thread sees its visibility change, so the reader can time a key press to it.
// With --popups it owns n visible popups too, and says "hidden" or "shown"
// when the last of them all is.
// A crowd of other programs' windows for the start to walk past:
//   wh_bench_target --crowd <n>
// makes n hidden top-level popups, prints "crowd=<n> ms=<time to make them>",
// and keeps them until the process is ended.
#include "tests/e2e/line_output.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"WhBenchTarget";
// The window and its popups, all of one thread.
std::vector<HWND> g_windows;

void OnPosChanged(const WINDOWPOS* pos) {
    if ((pos->flags & (SWP_HIDEWINDOW | SWP_SHOWWINDOW)) == 0) {
        return;
    }
    size_t visible = 0;
    for (HWND window : g_windows) {
        visible += IsWindowVisible(window) ? 1 : 0;
    }
    if (visible == 0 || visible == g_windows.size()) {
        Out(visible != 0 ? "shown" : "hidden");
    }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGED:
        OnPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int Number(const wchar_t* text) {
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void PumpUntilQuit() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
}

// WS_POPUP without WS_VISIBLE is the cheapest top-level window to make, and the
// start walks hidden windows as it walks visible ones.
int Crowd(HINSTANCE instance, int count) {
    const DWORD began = GetTickCount();
    for (int k = 0; k < count; ++k) {
        if (CreateWindowExW(0, kClass, L"crowd", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance,
                            nullptr) == nullptr) {
            Out("error crowd: window " + std::to_string(k) + ", error " +
                std::to_string(GetLastError()));
            return 1;
        }
    }
    Out("crowd=" + std::to_string(count) + " ms=" + std::to_string(GetTickCount() - began));
    PumpUntilQuit();
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool crowd = argc == 3 && std::wcscmp(argv[1], L"--crowd") == 0;
    const bool popups = argc == 8 && std::wcscmp(argv[6], L"--popups") == 0;
    if (argc != 6 && !crowd && !popups) {
        return 2;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    if (!RegisterClassW(&wc)) {
        return 1;
    }
    if (crowd) {
        return Crowd(instance, Number(argv[2]));
    }
    HWND hwnd =
        CreateWindowExW(0, kClass, argv[5], WS_OVERLAPPEDWINDOW, Number(argv[1]), Number(argv[2]),
                        Number(argv[3]), Number(argv[4]), nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        return 1;
    }
    g_windows.push_back(hwnd);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    // Cascaded at the right, clear of the window and of the centred programs.
    const int popupCount = popups ? Number(argv[7]) : 0;
    for (int k = 0; k < popupCount; ++k) {
        HWND popup = CreateWindowExW(0, kClass, L"popup", WS_POPUP | WS_CAPTION, 660 + 5 * k,
                                     420 + 6 * k, 120, 60, hwnd, nullptr, instance, nullptr);
        if (popup == nullptr) {
            return 1;
        }
        g_windows.push_back(popup);
        ShowWindow(popup, SW_SHOWNOACTIVATE);
    }
    Out("window=" + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)));
    PumpUntilQuit();
    return 0;
}
