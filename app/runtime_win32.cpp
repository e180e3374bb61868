// The GUI runtime on Win32: blocks, the exit and emergency callbacks, the
// fatal report, the message box and the observer.
#include "app/runtime_win32.h"

#include "app/runtime.h"
#include "app/system_dlls_win32.h"

#include <windows.h>

#include <cstdio>

namespace {

Subroutine g_exitCallback = nullptr;
RuntimeObserver g_observer = nullptr;
Subroutine g_emergency = nullptr;
const WindowLayerEnd* g_layerEnd = nullptr;
bool (*g_idleStep)() = nullptr;
void (*g_beforeMessageBox)() = nullptr;
void (*g_idleStop)() = nullptr;
int32_t g_quitCode = 0;
int32_t g_liveBlocks = 0;
HANDLE g_heap = nullptr;

bool InsideImage(const void* p) {
    const auto base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto* at = static_cast<const unsigned char*>(p);
    return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

const wchar_t* ErrorText(int32_t code) {
    switch (code) {
    case kErrorIndexOutOfRange:
        return L"数组下标超出范围";
    case kErrorOutOfMemory:
        return L"内存不足";
    case kErrorWindowCreation:
        return L"无法创建窗口";
    case kErrorRuntimeStart:
        return L"运行环境无法启动";
    default:
        return L"运行时错误";
    }
}

void RunEmergencyCallback() {
    Subroutine callback = g_emergency;
    g_emergency = nullptr; // once, even if it faults itself
    if (callback != nullptr) {
        callback();
    }
}

// A crash must not leave a window hidden: the callback runs before the process
// goes, and the process then ends with the exception's code.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
    RunEmergencyCallback();
    return EXCEPTION_EXECUTE_HANDLER;
}

using GetExceptionPolicyFn = BOOL(WINAPI*)(DWORD*);
using SetExceptionPolicyFn = BOOL(WINAPI*)(DWORD);
constexpr DWORD kProcessCallbackFilterEnabled = 0x1;

// A 32-bit program on 64-bit Windows 7 (and Vista with its update) loses a
// fault in a window procedure that the kernel called back: the system swallows
// it, the program runs on past it and the emergency callback never runs.
// Without the filter the fault reaches OnUnhandledException.
void LetCallbackExceptionsThrough() {
    const auto get = Kernel32Function<GetExceptionPolicyFn>("GetProcessUserModeExceptionPolicy");
    const auto set = Kernel32Function<SetExceptionPolicyFn>("SetProcessUserModeExceptionPolicy");
    DWORD flags = 0;
    if (get != nullptr && set != nullptr && get(&flags)) {
        set(flags & ~kProcessCallbackFilterEnabled);
    }
}

} // namespace

wchar_t* Widen(const char* utf8, wchar_t* out, int size) {
    MultiByteToWideChar(CP_UTF8, 0, utf8 != nullptr ? utf8 : "", -1, out, size);
    out[size - 1] = L'\0';
    return out;
}

void InitRuntime() {
    KeepDllSearchToSystem();
    SetUnhandledExceptionFilter(OnUnhandledException);
    LetCallbackExceptionsThrough();
    g_heap = GetProcessHeap();
    if (g_heap == nullptr) {
        ReportRuntimeError(kErrorRuntimeStart, "no process heap", GetLastError());
    }
}

void SetExitCallback(Subroutine callback) {
    g_exitCallback = callback;
}

void SetEmergencyCallback(Subroutine callback) {
    g_emergency = callback;
}

void SetWindowLayerEnd(const WindowLayerEnd* end) {
    g_layerEnd = end;
}

void SetIdleWork(bool (*step)(), void (*stop)()) {
    g_idleStep = step;
    g_idleStop = stop;
}

void RunIdleStep() {
    if (g_idleStep != nullptr && !g_idleStep()) {
        g_idleStep = nullptr;
        g_idleStop = nullptr;
    }
}

bool IdleWorkPending() {
    return g_idleStep != nullptr;
}

void SetBeforeMessageBox(void (*work)()) {
    g_beforeMessageBox = work;
}

void ShowMessageBox(const char* text, const char* caption) {
    if (g_beforeMessageBox != nullptr) {
        g_beforeMessageBox();
    }
    wchar_t wideText[256];
    wchar_t wideCaption[64];
    MessageBoxW(nullptr, Widen(text, wideText, 256), Widen(caption, wideCaption, 64),
                MB_OK | MB_TASKMODAL);
}

int32_t ShutdownRuntime() {
    void (*stop)() = g_idleStep != nullptr ? g_idleStop : nullptr;
    g_idleStep = nullptr; // no window is up any more
    g_idleStop = nullptr;
    if (stop != nullptr) {
        stop();
    }
    Subroutine callback = g_exitCallback;
    g_exitCallback = nullptr;
    if (callback != nullptr) {
        NotifyRuntimeObserver("exit-callback", 0, 0, 0);
        callback();
    }
    if (g_layerEnd != nullptr) {
        g_layerEnd->release();
    }
    return g_quitCode;
}

void SetQuitCode(int32_t code) {
    g_quitCode = code;
}

void* AllocBlock(uint32_t byteCount) {
    void* block =
        HeapAlloc(g_heap != nullptr ? g_heap : GetProcessHeap(), 0, byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) {
        ReportRuntimeError(kErrorOutOfMemory, "out of memory");
    }
    ++g_liveBlocks;
    return block;
}

void FreeBlock(void* block) {
    if (block == nullptr || InsideImage(block)) {
        return;
    }
    --g_liveBlocks;
    HeapFree(g_heap != nullptr ? g_heap : GetProcessHeap(), 0, block);
}

int32_t LiveBlockCount() {
    return g_liveBlocks;
}

void ReportRuntimeError(int32_t code, const char* message, uint32_t systemError) {
    wchar_t detail[128];
    Widen(message, detail, 128);
    wchar_t text[320];
    if (systemError != 0) {
        _snwprintf(text, 320, L"运行时错误 %d：%ls\n(%ls; 系统错误 %lu)", static_cast<int>(code),
                   ErrorText(code), detail, static_cast<unsigned long>(systemError));
    } else {
        _snwprintf(text, 320, L"运行时错误 %d：%ls\n(%ls)", static_cast<int>(code), ErrorText(code),
                   detail);
    }
    text[319] = L'\0';
    NotifyRuntimeObserver("runtime-error", 0, code, static_cast<int32_t>(systemError));
    MessageBoxW(nullptr, text, kProgramTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    g_exitCallback = nullptr;
    // No window the tool hid stays hidden, though no clean-up handler runs.
    RunEmergencyCallback();
    // The windows go without their will-be-destroyed handlers.
    if (g_layerEnd != nullptr) {
        g_layerEnd->destroySilently();
    }
    ExitProcess(static_cast<UINT>(-1));
}

void TraceFailedCall(const char* call, uint32_t lastError) {
    wchar_t line[96];
    _snwprintf(line, 96, L"WindowHider: %hs failed, error %lu\n", call,
               static_cast<unsigned long>(lastError));
    line[95] = L'\0';
    OutputDebugStringW(line);
    char what[64] = "failed ";
    lstrcpynA(what + 7, call, static_cast<int>(sizeof what) - 7);
    NotifyRuntimeObserver(what, 0, static_cast<int32_t>(lastError), 0);
}

void SetRuntimeObserver(RuntimeObserver observer) {
    g_observer = observer;
}

void NotifyRuntimeObserver(const char* what, int32_t recordId, int32_t a, int32_t b) {
    if (g_observer != nullptr) {
        g_observer(what, recordId, a, b);
    }
}
