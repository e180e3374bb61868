/*
 * Implements the fake runtime the native tests link against: each entry point records its name in
 * Host().calls, blocks come from malloc with live, alloc and free counts, and a runtime error
 * prints to stderr and ends the process with status 255. LoadWindow runs the window definition's
 * loading binding and then the test's onLoadWindow hook, in that order. The callback given to
 * SetExitCallback runs at most once, through HostShutdown.
 */
#include "tests/host/host_runtime.h"

#include "ui/window_definition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Symbols of the GNU linker bounding the program image through its initialized data; FreeBlock
// ignores blocks inside them, such as constant arrays.
extern "C" const char __executable_start[];
extern "C" const char edata[];

HostRuntime& Host() {
    static HostRuntime host;
    return host;
}

void ResetHost() {
    Host() = HostRuntime();
}

void InitRuntime() {
    Host().calls.push_back("InitRuntime");
}

void SetExitCallback(Subroutine callback) {
    Host().calls.push_back("SetExitCallback");
    Host().exitCallback = callback;
}

void LoadWindow(int32_t windowId) {
    Host().calls.push_back("LoadWindow " + std::to_string(windowId));
    // As the window layer does: the loading event before the window is made.
    const WindowDefinition* definition = FindWindowDefinition(windowId);
    const EventBinding* loading =
        definition != nullptr ? FindBinding(*definition, kWindowRecordId, EventKind::Loading)
                              : nullptr;
    if (loading != nullptr && loading->plain != nullptr) {
        loading->plain();
    }
    if (Host().onLoadWindow != nullptr) {
        Host().onLoadWindow();
    }
}

void RunMessageLoop() {
    Host().calls.push_back("RunMessageLoop");
}

void HostShutdown() {
    // Cleared before the call, so a second HostShutdown does nothing.
    Subroutine callback = Host().exitCallback;
    Host().exitCallback = nullptr;
    if (callback != nullptr) {
        callback();
    }
}

void* AllocBlock(uint32_t byteCount) {
    // A zero-byte request asks for one byte, so a null result always means memory ran out.
    void* block = std::malloc(byteCount == 0 ? 1 : byteCount);
    if (block == nullptr) {
        ReportRuntimeError(kErrorOutOfMemory, "out of memory");
    }
    // Blocks are not zero-filled: make sure nothing relies on it.
    std::memset(block, 0xCD, byteCount);
    ++Host().live;
    ++Host().allocs;
    return block;
}

void FreeBlock(void* block) {
    const auto* p = static_cast<const char*>(block);
    if (block == nullptr || (p >= __executable_start && p < edata)) {
        return;
    }
    --Host().live;
    ++Host().frees;
    Host().freed.push_back(block);
    std::free(block);
}

void ReportRuntimeError(int32_t code, const char* message, uint32_t systemError) {
    std::fprintf(stderr, "runtime error %d: %s (system error %u)\n", static_cast<int>(code),
                 message, static_cast<unsigned>(systemError));
    // Cleared so nothing runs the callback afterwards; _exit also skips exit handlers and static
    // destructors.
    Host().exitCallback = nullptr;
    _exit(255); // -1 as a process exit status
}
