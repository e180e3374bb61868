// The fatal end: one error box, then exit code -1 with no clean-up handlers; a
// crash in a window procedure runs the emergency callback before the process goes.
#include "tests/win32/win32_test_support.h"

#include "app/dim_array.h"
#include "app/globals.h"
#include "app/runtime.h"
#include "app/runtime_win32.h"
#include "app/system_dlls_win32.h"
#include "ui/window_definition.h"
#include "ui/window_layer_win32.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Path of the log file. StartLog sets it in whichever process runs the test. The child that runs
// each EXPECT_EXIT statement and the parent that checks the log then use the same file in the temp
// folder.
wchar_t g_logPath[MAX_PATH];

// Each call opens the file, appends one line and closes it, so every line is already on disk when
// the process ends with no clean-up. Its signature fits the runtime observer, so the runtime's own
// reports land here too. If the open fails, the line is dropped silently.
void LogToFile(const char* what, int32_t recordId, int32_t a, int32_t b) {
    FILE* f = _wfopen(g_logPath, L"a");
    if (f != nullptr) {
        std::fprintf(f, "%s %d %d %d\n", what, static_cast<int>(recordId), static_cast<int>(a),
                     static_cast<int>(b));
        std::fclose(f);
    }
}

// The box's text as one log line (the message box's text control is 0xFFFF).
void LogErrorBox(HWND box) {
    wchar_t text[320] = L"";
    // Text longer than the buffer is cut to fit.
    GetDlgItemTextW(box, 0xFFFF, text, 320);
    for (wchar_t& c : text) {
        // Newlines become spaces, so the whole box text is one line that one find can match.
        c = c == L'\n' ? L' ' : c;
    }
    char utf8[1024] = "";
    // Each UTF-16 unit takes at most 3 UTF-8 bytes, so 320 units need at most 960 bytes, which
    // fits in 1024.
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    LogToFile(("error-box " + std::string(utf8)).c_str(), 0, 0, 0);
}

// The log is also printed, so a failed expectation shows what the child wrote. A missing file
// gives an empty string, and then every find fails.
std::string ReadLog() {
    std::ifstream in(g_logPath);
    std::stringstream all;
    all << in.rdbuf();
    std::printf("child's log:\n%s", all.str().c_str());
    return all.str();
}

void StartLog() {
    GetTempPathW(MAX_PATH, g_logPath);
    lstrcatW(g_logPath, L"wh-fatal-log.txt");
    // Removes a log left by an earlier run, whose lines could otherwise satisfy the finds.
    DeleteFileW(g_logPath);
}

void ReadPastTheEndWithTheWindowOpen() {
    // The observer is set before the runtime starts, so the window's creation event is logged as
    // well.
    SetRuntimeObserver(LogToFile);
    InitRuntime();
    InitGlobals();
    SetExitCallback(ReleaseGlobals);
    LoadWindow(kMainWindowId);
    // Armed before the failing call, so the box that call raises is logged as "error-box".
    CloseErrorBoxOnceUp(LogErrorBox);
    Element<Text>(TargetHandleText, 3); // two elements only
    // Reached only if the failing call returns. The "returned" line and exit code 3 both fail the
    // test, because it expects -1.
    LogToFile("returned", 0, 0, 0);
    std::exit(3);
}

TEST(FatalErrorDeathTest, IndexPastTheEndShowsTheBoxAndEndsWithMinusOne) {
    StartLog();
    EXPECT_EXIT(ReadPastTheEndWithTheWindowOpen(), ::testing::ExitedWithCode(-1), "");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("event 100728832 0 0"), std::string::npos) << "the window was created";
    EXPECT_NE(log.find("runtime-error 0 1 0"), std::string::npos) << "error 1 was reported";
    EXPECT_NE(log.find("error-box 运行时错误 1：数组下标超出范围 (array index out of range)"),
              std::string::npos)
        << "the error box was shown, with no system error code";
    // Only the window and the event kind are matched, so any will-be-destroyed line for that
    // window counts, whatever its other fields.
    const std::string destroyed =
        "event 100728832 " + std::to_string(int(EventKind::WillBeDestroyed));
    EXPECT_EQ(log.find(destroyed), std::string::npos) << "no will-be-destroyed handler";
    EXPECT_EQ(log.find("exit-callback"), std::string::npos) << "ReleaseGlobals did not run";
    EXPECT_EQ(log.find("returned"), std::string::npos) << "control came back";
    DeleteFileW(g_logPath);
}

void FailWithASystemError() {
    SetRuntimeObserver(LogToFile);
    InitRuntime();
    CloseErrorBoxOnceUp(LogErrorBox);
    // No window or globals are set up. The error is reported directly, carrying system code
    // ERROR_NOT_ENOUGH_MEMORY (8), which the box and the log line must name.
    ReportRuntimeError(kErrorWindowCreation, "the window cannot be created",
                       ERROR_NOT_ENOUGH_MEMORY);
}

TEST(FatalErrorDeathTest, TheBoxNamesTheSystemErrorBehindTheFailure) {
    StartLog();
    EXPECT_EXIT(FailWithASystemError(), ::testing::ExitedWithCode(-1), "");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("runtime-error 0 8 8"), std::string::npos) << "error 8, system error 8";
    EXPECT_NE(log.find("error-box 运行时错误 8：无法创建窗口 (the window cannot be created; "
                       "系统错误 8)"),
              std::string::npos);
    DeleteFileW(g_logPath);
}

void LogEmergency() {
    LogToFile("emergency", 0, 0, 0);
}

// WM_APP and above is the private range, so no system message shares this number.
constexpr UINT kFaultMessage = WM_APP + 1;

LRESULT CALLBACK FaultOnRequest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kFaultMessage) {
        LogToFile("faulting", 0, 0, 0);
        *static_cast<volatile int*>(nullptr) = 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A posted message reaches the window procedure through the message loop, as
// the tool's clicks and keys do.
void FaultInAWindowProcedure() {
    SetRuntimeObserver(LogToFile);
    InitRuntime();
    SetEmergencyCallback(LogEmergency);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FaultOnRequest;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WhFaultOnRequest";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    PostMessageW(window, kFaultMessage, 0, 0);
    MSG msg;
    // The loop stops after dispatching the fault message. If the fault were swallowed, control
    // reaches "returned" and exit code 3.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
        if (msg.message == kFaultMessage) {
            break;
        }
    }
    LogToFile("returned", 0, 0, 0);
    std::exit(3);
}

TEST(FatalErrorDeathTest, AFaultInAWindowProcedureRunsTheEmergencyCallback) {
    StartLog();
    EXPECT_EXIT(FaultInAWindowProcedure(),
                ::testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("faulting"), std::string::npos) << "the window procedure ran";
    EXPECT_NE(log.find("emergency"), std::string::npos) << "the emergency callback ran";
    EXPECT_EQ(log.find("returned"), std::string::npos) << "control came back";
    DeleteFileW(g_logPath);
}

// Where the system swallows faults in window procedures that the kernel calls
// back (64-bit Windows 7), the runtime's start has turned that off.
TEST(FatalErrorTest, TheStartLetsFaultsInCallbacksThrough) {
    using GetPolicy = BOOL(WINAPI*)(DWORD*);
    // Looked up at run time, since not every system has this function.
    const auto get = Kernel32Function<GetPolicy>("GetProcessUserModeExceptionPolicy");
    if (get == nullptr) {
        GTEST_SKIP() << "this system has no GetProcessUserModeExceptionPolicy";
    }
    InitRuntime();
    DWORD flags = 0;
    ASSERT_TRUE(get(&flags)) << "error " << GetLastError();
    EXPECT_EQ(flags & 0x1, 0u) << "policy flags 0x" << std::hex << flags
                               << ": the callback filter is on";
}

} // namespace
