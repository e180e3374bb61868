// A window of another process for the tool to pick, hide and show:
//   wh_target_app <x> <y> <w> <h> <title> [--ansi-hex <hex>] [--child-button <text>]
// <title> is Unicode (CreateWindowExW); --ansi-hex sets the title afterwards from exact ANSI
// bytes with SetWindowTextA. --child-button adds a BUTTON over the lower half of the client area.
// --owned-popup <x> <y> <w> <h> <title> adds a visible popup window with a caption that the
// window owns, as a Find box or a tool palette is.
// Prints "window=<decimal hwnd>" and, with a button, "button=<decimal hwnd>", with a popup
// "popup=<decimal hwnd>", then pumps
// messages until its window is closed. Exit code 2 on bad usage, 1 if a window cannot be made.
// Requests from wh_poke (target_app_requests.h) make it stop taking messages, as a hung program
// does, until it is woken (wh_poke hang / wake), and show and hide its window itself, as a
// program with a tray icon does (wh_poke program-shows / -hides).
// --app-owner puts a hidden application window above it, which owns it (Delphi and Visual
// Basic 6 programs are made so); its dialogs (--owned-popup) are then owned by an owned window.
// --popup-chain <n> adds n popups ("Popup P1", ...), each owned by the one before, the first by
// the window: "chain=<h1>,<h2>,...". --popups <n> adds n popups owned by the window, cascaded
// over the lower part of the screen: "popups=<h1>,<h2>,...".
// --app-forms (with --app-owner) adds a second form and a box that the application window owns,
// right of the window: "forms=<second form>,<box>".
// --three-buttons adds three overlapping buttons "B1" to "B3", each lower and further right:
// "buttons=<h1>,<h2>,<h3>" in the order they were made.
// --shape store|progman|workerw gives the window the classes of a Windows shape that Wine never
// makes: a store app's frame (ApplicationFrameWindow) holding the app's window
// (Windows.UI.Core.CoreWindow) from a second process of this program (--core-window-in <frame>),
// or the shell's desktop (Progman, or WorkerW) holding
// SHELLDLL_DefView holding the icons' list view (SysListView32), each filling its parent:
// "content=<innermost window>".
// --rtl gives the window the right-to-left (mirrored) layout, which its button inherits.
// --dpi-aware makes it a per-monitor DPI-aware program (v2), placed and sized in physical pixels.
// --take-handle <decimal hwnd> gives its window the handle of a window closed before, as the
// system does when it hands out a freed handle again (Wine's handle table; exit code 3 if not).
#include "tests/e2e/dpi_awareness.h"
#include "tests/e2e/line_output.h"
#include "tests/e2e/target_app_requests.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"WhTargetApp";
constexpr DWORD kLongestHangMs = 120000;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTargetHang) {
        HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, kTargetWakeEvent);
        WaitForSingleObject(wake, kLongestHangMs);
        CloseHandle(wake);
        return 0;
    }
    if (message == kTargetShowItself || message == kTargetHideItself) {
        ShowWindow(hwnd, message == kTargetShowItself ? SW_SHOWNOACTIVATE : SW_HIDE);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string Decimal(HWND hwnd) {
    return std::to_string(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
}

std::string DecimalList(const std::vector<HWND>& windows) {
    std::string list;
    for (HWND hwnd : windows) {
        list += (list.empty() ? "" : ",") + Decimal(hwnd);
    }
    return list;
}

HWND MakePopup(HWND owner, const wchar_t* title, int x, int y, int w, int h) {
    HWND popup = CreateWindowExW(0, kClass, title, WS_POPUP | WS_CAPTION, x, y, w, h, owner,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    if (popup != nullptr) {
        ShowWindow(popup, SW_SHOWNOACTIVATE);
        UpdateWindow(popup);
    }
    return popup;
}

// A class of its own under a name Windows gives its shell's or store apps' windows.
bool RegisterNamed(const wchar_t* name, WNDPROC proc = DefWindowProcW) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

// A child of the given class filling the parent's client area.
HWND FillWith(HWND parent, const wchar_t* className) {
    RECT client;
    GetClientRect(parent, &client);
    if (!RegisterNamed(className)) {
        return nullptr;
    }
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                           client.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The shape's top-level class, registered with the window's procedure; nullptr for an unknown
// shape.
const wchar_t* ShapeClass(const std::wstring& shape) {
    if (shape.empty()) {
        return kClass;
    }
    const wchar_t* name = shape == L"store"     ? L"ApplicationFrameWindow"
                          : shape == L"progman" ? L"Progman"
                          : shape == L"workerw" ? L"WorkerW"
                                                : nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return name != nullptr && RegisterClassW(&wc) != 0 ? name : nullptr;
}

constexpr wchar_t kCoreWindowClass[] = L"Windows.UI.Core.CoreWindow";

LRESULT CALLBACK CoreWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0); // the frame went, and the app with it
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The second process of a store app: its window inside the frame of another process, until the
// frame goes.
int RunCoreWindowIn(const wchar_t* frameText) {
    HWND frame =
        reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(frameText, nullptr, 10)));
    RECT client;
    if (!IsWindow(frame) || !GetClientRect(frame, &client)) {
        return 2;
    }
    if (!RegisterNamed(kCoreWindowClass, CoreWindowProc) ||
        CreateWindowExW(WS_EX_NOPARENTNOTIFY, kCoreWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                        client.right, client.bottom, frame, nullptr, GetModuleHandleW(nullptr),
                        nullptr) == nullptr) {
        return 1;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
    return 0;
}

// A store app's window comes from its own process, as on Windows: this program again, which
// puts it into the frame; the frame's thread answers meanwhile.
HWND CoreWindowFromAnotherProcess(HWND frame) {
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) {
        return nullptr;
    }
    std::wstring command = L"\"" + std::wstring(path) + L"\" --core-window-in " +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(frame));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    HWND core = nullptr;
    for (DWORD waited = 0; core == nullptr && waited < 60000; waited += 20) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        core = FindWindowExW(frame, nullptr, kCoreWindowClass, nullptr);
        if (core == nullptr) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    return core;
}

// The shape's windows inside the top-level one; the innermost, or nullptr if one cannot be made.
HWND FillShape(HWND hwnd, const std::wstring& shape) {
    if (shape == L"store") {
        return CoreWindowFromAnotherProcess(hwnd);
    }
    HWND view = FillWith(hwnd, L"SHELLDLL_DefView");
    return view != nullptr ? FillWith(view, L"SysListView32") : nullptr;
}

bool ParseInt(const wchar_t* text, int* value) {
    wchar_t* end = nullptr;
    const long n = std::wcstol(text, &end, 10);
    *value = static_cast<int>(n);
    return end != text && *end == 0;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    if (c >= L'a' && c <= L'f') {
        return c - L'a' + 10;
    }
    if (c >= L'A' && c <= L'F') {
        return c - L'A' + 10;
    }
    return -1;
}

bool ParseHex(const wchar_t* text, std::string* bytes) {
    const size_t n = std::wcslen(text);
    if (n % 2 != 0) {
        return false;
    }
    for (size_t k = 0; k < n; k += 2) {
        const int high = HexDigit(text[k]);
        const int low = HexDigit(text[k + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        *bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Menus come from the same handle table as windows. A freed slot goes to the front of the
// free list, and each new use of it counts its generation (the high word) up by one, from 1 to
// 0xfffe. Menus made and destroyed in that slot bring it to one below the wanted generation,
// so the next object made, the window, gets exactly the wanted handle. Menus in other slots are
// kept until the end, so that the free list leads to the wanted one.
class HandleSteering {
  public:
    HandleSteering() = default;
    HandleSteering(const HandleSteering&) = delete;
    HandleSteering& operator=(const HandleSteering&) = delete;
    ~HandleSteering() {
        for (HMENU menu : kept_) {
            DestroyMenu(menu);
        }
    }
    bool ReadyFor(UINT_PTR wanted) {
        constexpr long kMostTries = 400000; // the generation goes round once in 65,534
        for (long n = 0; n < kMostTries; ++n) {
            HMENU menu = CreateMenu();
            if (menu == nullptr) {
                return false;
            }
            const auto handle = reinterpret_cast<UINT_PTR>(menu);
            if (LOWORD(handle) != LOWORD(wanted)) {
                kept_.push_back(menu);
                continue;
            }
            const WORD next = HIWORD(handle) + 1 >= 0xffff ? 1 : HIWORD(handle) + 1;
            DestroyMenu(menu);
            if (next == HIWORD(wanted)) {
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<HMENU> kept_;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--core-window-in") == 0) {
        return RunCoreWindowIn(argv[2]);
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (argc < 6 || !ParseInt(argv[1], &x) || !ParseInt(argv[2], &y) || !ParseInt(argv[3], &w) ||
        !ParseInt(argv[4], &h)) {
        return 2;
    }
    const wchar_t* title = argv[5];
    std::string ansi;
    bool useAnsi = false;
    const wchar_t* buttonText = nullptr;
    const wchar_t* popupTitle = nullptr;
    UINT_PTR wantedHandle = 0;
    int popupPlace[4] = {};
    bool appOwner = false;
    bool appForms = false;
    bool threeButtons = false;
    std::wstring shape;
    bool rtl = false;
    int chainLength = 0;
    int popupCount = 0;
    for (int k = 6; k < argc; ++k) {
        if (std::wcscmp(argv[k], L"--ansi-hex") == 0 && k + 1 < argc) {
            if (!ParseHex(argv[++k], &ansi)) {
                return 2;
            }
            useAnsi = true;
        } else if (std::wcscmp(argv[k], L"--dpi-aware") == 0) {
            if (!BecomePerMonitorAware()) {
                return 1;
            }
        } else if (std::wcscmp(argv[k], L"--app-owner") == 0) {
            appOwner = true;
        } else if (std::wcscmp(argv[k], L"--app-forms") == 0) {
            appForms = true;
        } else if (std::wcscmp(argv[k], L"--three-buttons") == 0) {
            threeButtons = true;
        } else if (std::wcscmp(argv[k], L"--shape") == 0 && k + 1 < argc) {
            shape = argv[++k];
        } else if (std::wcscmp(argv[k], L"--rtl") == 0) {
            rtl = true;
        } else if (std::wcscmp(argv[k], L"--popup-chain") == 0 && k + 1 < argc) {
            if (!ParseInt(argv[++k], &chainLength)) {
                return 2;
            }
        } else if (std::wcscmp(argv[k], L"--popups") == 0 && k + 1 < argc) {
            if (!ParseInt(argv[++k], &popupCount)) {
                return 2;
            }
        } else if (std::wcscmp(argv[k], L"--take-handle") == 0 && k + 1 < argc) {
            wantedHandle = std::wcstoul(argv[++k], nullptr, 10);
        } else if (std::wcscmp(argv[k], L"--child-button") == 0 && k + 1 < argc) {
            buttonText = argv[++k];
        } else if (std::wcscmp(argv[k], L"--owned-popup") == 0 && k + 5 < argc) {
            for (int& n : popupPlace) {
                if (!ParseInt(argv[++k], &n)) {
                    return 2;
                }
            }
            popupTitle = argv[++k];
        } else {
            return 2;
        }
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
    HandleSteering steering;
    if (wantedHandle != 0 && !steering.ReadyFor(wantedHandle)) {
        return 3;
    }
    // Never shown, as the application window of those programs is not.
    HWND app = appOwner ? CreateWindowExW(0, kClass, L"Application", WS_POPUP, 0, 0, 0, 0, nullptr,
                                          nullptr, instance, nullptr)
                        : nullptr;
    if (appOwner && app == nullptr) {
        return 1;
    }
    const wchar_t* topClass = ShapeClass(shape);
    if (topClass == nullptr) {
        return shape == L"store" || shape == L"progman" || shape == L"workerw" ? 1 : 2;
    }
    HWND hwnd = CreateWindowExW(rtl ? WS_EX_LAYOUTRTL : 0, topClass, title, WS_OVERLAPPEDWINDOW, x,
                                y, w, h, app, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        return 1;
    }
    HWND content = shape.empty() ? nullptr : FillShape(hwnd, shape);
    if (!shape.empty() && content == nullptr) {
        return 1;
    }
    if (wantedHandle != 0 && reinterpret_cast<UINT_PTR>(hwnd) != wantedHandle) {
        return 3;
    }
    if (useAnsi) {
        SetWindowTextA(hwnd, ansi.c_str());
    }
    HWND button = nullptr;
    if (buttonText != nullptr) {
        RECT client;
        GetClientRect(hwnd, &client);
        const int half = client.bottom / 2;
        button = CreateWindowExW(0, L"BUTTON", buttonText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0,
                                 half, client.right, client.bottom - half, hwnd, nullptr, instance,
                                 nullptr);
        if (button == nullptr) {
            return 1;
        }
    }
    std::vector<HWND> buttons;
    for (int k = 0; threeButtons && k < 3; ++k) {
        const std::wstring name = L"B" + std::to_wstring(k + 1);
        buttons.push_back(CreateWindowExW(
            0, L"BUTTON", name.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
            10 + 50 * k, 10 + 25 * k, 120, 50, hwnd, nullptr, instance, nullptr));
        if (buttons.back() == nullptr) {
            return 1;
        }
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    std::vector<HWND> forms;
    if (appForms && app != nullptr) {
        forms.push_back(CreateWindowExW(0, kClass, L"Second form", WS_OVERLAPPEDWINDOW, x + w + 20,
                                        y, 200, 120, app, nullptr, instance, nullptr));
        forms.push_back(CreateWindowExW(0, kClass, L"Box", WS_POPUP | WS_CAPTION, x + w + 20,
                                        y + 140, 200, 100, app, nullptr, instance, nullptr));
        for (HWND form : forms) {
            if (form == nullptr) {
                return 1;
            }
            ShowWindow(form, SW_SHOWNOACTIVATE);
            UpdateWindow(form);
        }
    }
    HWND popup = nullptr;
    if (popupTitle != nullptr) {
        popup =
            MakePopup(hwnd, popupTitle, popupPlace[0], popupPlace[1], popupPlace[2], popupPlace[3]);
        if (popup == nullptr) {
            return 1;
        }
    }
    std::vector<HWND> chain;
    for (int k = 0; k < chainLength; ++k) {
        const std::wstring name = L"Popup P" + std::to_wstring(k + 1);
        chain.push_back(MakePopup(chain.empty() ? hwnd : chain.back(), name.c_str(), x + 40 * k,
                                  y + h + 20 + 40 * k, 200, 100));
        if (chain.back() == nullptr) {
            return 1;
        }
    }
    std::vector<HWND> popups;
    for (int k = 0; k < popupCount; ++k) {
        const std::wstring name = L"Popup " + std::to_wstring(k + 1);
        popups.push_back(MakePopup(hwnd, name.c_str(), 20 + 15 * k, 420 + 6 * k, 160, 80));
        if (popups.back() == nullptr) {
            return 1;
        }
    }
    Out("window=" + Decimal(hwnd));
    if (button != nullptr) {
        Out("button=" + Decimal(button));
    }
    if (popup != nullptr) {
        Out("popup=" + Decimal(popup));
    }
    if (!forms.empty()) {
        Out("forms=" + DecimalList(forms));
    }
    if (!buttons.empty()) {
        Out("buttons=" + DecimalList(buttons));
    }
    if (content != nullptr) {
        Out("content=" + Decimal(content));
    }
    if (!chain.empty()) {
        Out("chain=" + DecimalList(chain));
    }
    if (!popups.empty()) {
        Out("popups=" + DecimalList(popups));
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
