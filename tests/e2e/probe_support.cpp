// What the probe's commands share: how they write values, and how they find the tool.
#include "tests/e2e/probe_support.h"

#include "ui/window_definition.h"

#include <cstdio>
#include <cwchar>

// Backslashes are doubled as well as tabs and line ends escaped, so "a\b" is written as "a\\b" and
// a reader can tell an escaped tab from a literal backslash followed by t.
std::string Utf8(const wchar_t* text) {
    std::wstring escaped;
    for (const wchar_t* p = text; *p != 0; ++p) {
        switch (*p) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        default:
            escaped += *p;
            break;
        }
    }
    // The explicit length keeps the terminating null out of the result; the first call only sizes
    // the buffer, and an empty or failed conversion (n is 0) gives an empty string.
    const int wide = static_cast<int>(escaped.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), wide, &out[0], n, nullptr, nullptr);
    }
    return out;
}

std::string Hex(unsigned long value) {
    char buffer[16];
    // Always eight digits, zero-padded: 0x1a2b is written as "0x00001a2b".
    std::snprintf(buffer, sizeof buffer, "0x%08lx", value);
    return buffer;
}

std::string Handle(HWND hwnd) {
    return Hex(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
}

std::string Rect(const RECT& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return buffer;
}

// Width by height: a rect of 10,20,110,70 gives "100x50".
std::string Size(const RECT& r) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ldx%ld", r.right - r.left, r.bottom - r.top);
    return buffer;
}

std::string Caption(HWND hwnd) {
    // The buffer starts empty, so a window without text, or a failed call, gives "". Longer titles
    // are cut to 511 characters.
    wchar_t text[512] = L"";
    GetWindowTextW(hwnd, text, 512);
    return Utf8(text);
}

std::string ClassOf(HWND hwnd) {
    wchar_t name[256] = L"";
    GetClassNameW(hwnd, name, 256);
    return Utf8(name);
}

// With several tool instances running, this returns only the one FindWindowW finds first;
// ListTools reports all of them.
HWND MainWindow() {
    return FindWindowW(kMainWindowClass, nullptr);
}

std::string Rgb(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c));
}

// Decimal only, and the whole text must be digits: "123x" and "" fail. The handle is still written
// when parsing fails.
bool ParseHandle(const wchar_t* text, HWND* hwnd) {
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, 10);
    *hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
    return end != text && *end == 0;
}

DWORD ToolProcess() {
    DWORD process = 0;
    HWND tool = MainWindow();
    if (tool != nullptr) {
        GetWindowThreadProcessId(tool, &process);
    }
    return process;
}

namespace {

struct VisibleSearch {
    DWORD process;
    std::vector<HWND> found;
};

// Always returns TRUE, so EnumWindows goes on through every top-level window.
BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM context) {
    auto* search = reinterpret_cast<VisibleSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == search->process && IsWindowVisible(hwnd)) {
        search->found.push_back(hwnd);
    }
    return TRUE;
}

} // namespace

// The search is passed by address through the LPARAM. It stays valid because EnumWindows returns
// only after its last callback.
std::vector<HWND> VisibleWindowsOf(DWORD process) {
    VisibleSearch search = {process, {}};
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
