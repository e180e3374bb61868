// The marks on hidden windows, and showing again at start the windows of runs
// that have ended, while the windows of runs still going stay hidden.
#include "tests/win32/win32_test_support.h"

#include "app/runtime_win32.h"
#include "target/process_run_win32.h"
#include "target/start_restore.h"
#include "target/start_restore_win32.h"
#include "target/target_system.h"
#include "target/target_win32.h"
#include "target/window_marks.h"

#include <cstdint>
#include <string>

namespace {

constexpr const wchar_t* kMarkProcess = kMarkProcessProperty;
constexpr const wchar_t* kMarkStart = kMarkStartProperty;

void SetMark(HWND hwnd, DWORD process, DWORD start) {
    // SetPropW stores a HANDLE, so each DWORD is widened to a pointer-sized value. GetPropW later
    // gives null both for a missing property and for a stored zero.
    SetPropW(hwnd, kMarkProcess, reinterpret_cast<HANDLE>(uintptr_t{process}));
    SetPropW(hwnd, kMarkStart, reinterpret_cast<HANDLE>(uintptr_t{start}));
}

// What a process lets everyone do to it, its security descriptor's only entry.
// A standard program may open a program of its user that runs elevated only
// for limited queries, and another user's program not at all; Wine checks the
// descriptor as Windows does, though it has no integrity levels.
class OnlyGrants {
  public:
    // Builds a descriptor whose DACL has at most one entry, allowing `access` to Everyone. With
    // access 0 the DACL stays empty, and an empty DACL denies everyone. The && chain stops at the
    // first failing call and leaves ok_ false.
    explicit OnlyGrants(DWORD access) {
        InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION);
        InitializeAcl(acl(), sizeof acl_, ACL_REVISION);
        DWORD sidSize = sizeof everyone_;
        ok_ = CreateWellKnownSid(WinWorldSid, nullptr, everyone_, &sidSize) &&
              (access == 0 || AddAccessAllowedAce(acl(), ACL_REVISION, access, everyone_)) &&
              SetSecurityDescriptorDacl(&descriptor_, TRUE, acl(), FALSE);
        attributes_ = {sizeof attributes_, &descriptor_, FALSE};
    }
    // Copying is deleted because attributes_ points into descriptor_ and the DACL points into
    // acl_, so a copy would point into the original object.
    OnlyGrants(const OnlyGrants&) = delete;
    OnlyGrants& operator=(const OnlyGrants&) = delete;
    bool ok() const { return ok_; }
    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

  private:
    ACL* acl() { return reinterpret_cast<ACL*>(acl_); }
    SECURITY_DESCRIPTOR descriptor_;
    SECURITY_ATTRIBUTES attributes_;
    // ACL functions expect DWORD-aligned memory. 128 bytes is room for the header plus one allow
    // entry with a World SID.
    alignas(DWORD) unsigned char acl_[128];
    alignas(DWORD) unsigned char everyone_[SECURITY_MAX_SID_SIZE];
    bool ok_ = false;
};

// Another process that stays alive (suspended) until it is ended; with
// `grants`, others may open it only as that says.
class OtherProcess {
  public:
    explicit OtherProcess(OnlyGrants* grants = nullptr) {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        // The command sits in a writable wstring because CreateProcessW may modify its
        // command-line buffer. The process starts suspended, so it never runs the listing and
        // stays alive until it is terminated.
        std::wstring command = L"\"" + std::wstring(path) + L"\" --gtest_list_tests";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        started_ =
            (grants == nullptr || grants->ok()) &&
            CreateProcessW(nullptr, &command[0], grants != nullptr ? grants->attributes() : nullptr,
                           nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &info_) != 0;
        if (started_) {
            // Only the process handle is kept. id() and start() depend on it.
            CloseHandle(info_.hThread);
        }
    }
    ~OtherProcess() {
        End();
        Release();
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }
    // This needs the process handle, so a stamp must be read before Release.
    DWORD start() const { return ProcessStartStamp(info_.hProcess); }
    void End() {
        if (started_ && info_.hProcess != nullptr) {
            TerminateProcess(info_.hProcess, 0);
            // Waits up to 10 s so the process has really exited before the walk checks it.
            WaitForSingleObject(info_.hProcess, 10000);
        }
    }
    // With no handle left, the process id names nothing.
    void Release() {
        if (info_.hProcess != nullptr) {
            CloseHandle(info_.hProcess);
            info_.hProcess = nullptr;
        }
    }

  private:
    bool started_ = false;
    PROCESS_INFORMATION info_ = {};
};

class MarkTest : public ::testing::Test {
  protected:
    HWND HiddenWindow(HWND parent = nullptr) { return windows_.Make(parent); }
    TestWindows windows_;
};

TEST_F(MarkTest, AMarkNamesThisRunAndGoesWithTheShow) {
    HWND w = HiddenWindow();
    MarkHidden(WindowHandleOf(w));
    const DWORD process = Prop(w, kMarkProcess);
    const DWORD start = Prop(w, kMarkStart);
    EXPECT_EQ(process, GetCurrentProcessId()) << "process in the mark: " << process;
    EXPECT_EQ(start, ProcessStartStamp(GetCurrentProcess())) << "start in the mark: " << start;
    SysUnmarkHidden(WindowHandleOf(w));
    EXPECT_EQ(GetPropW(w, kMarkProcess), nullptr) << "process mark still there";
    EXPECT_EQ(GetPropW(w, kMarkStart), nullptr) << "start mark still there";
}

TEST_F(MarkTest, TheStartShowsOnlyTheWindowsOfRunsThatHaveEnded) {
    // "nothing" gives a process that no other process may open. "limitedQueries" gives one that
    // others may open only for limited queries and waiting.
    OnlyGrants nothing(0), limitedQueries(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE);
    OtherProcess running, endedHeld, endedGone, closed(&nothing), elevated(&limitedQueries);
    ASSERT_TRUE(running.started() && endedHeld.started() && endedGone.started() &&
                closed.started() && elevated.started());
    ASSERT_NE(running.start(), 0u) << "no start time for another process";
    // The two as the system sees them: the rights another process may open them with.
    const struct {
        const char* process;
        DWORD id, right;
        bool opens;
    } rights[] = {
        {"grants nothing", closed.id(), PROCESS_QUERY_LIMITED_INFORMATION, false},
        {"grants limited queries", elevated.id(), PROCESS_QUERY_LIMITED_INFORMATION, true},
        {"grants limited queries", elevated.id(), PROCESS_QUERY_INFORMATION, false},
    };
    // Confirms that the descriptors work as intended on this system before the walk's cases rely
    // on them.
    for (const auto& r : rights) {
        const HANDLE opened = OpenProcess(r.right, FALSE, r.id);
        const DWORD error = GetLastError();
        EXPECT_EQ(opened != nullptr, r.opens)
            << r.process << ", right 0x" << std::hex << r.right << ": opened " << opened
            << ", error " << std::dec << error;
        if (opened != nullptr) {
            CloseHandle(opened);
        }
    }
    // Stamps are read while the handles are still open.
    const DWORD endedHeldStart = endedHeld.start();
    const DWORD endedGoneStart = endedGone.start();
    endedHeld.End();
    endedGone.End();
    // endedHeld keeps its handle, so its exited process object still exists. endedGone drops it,
    // so its id names nothing.
    endedGone.Release();
    HWND parent = windows_.Make(nullptr, true);
    const DWORD self = GetCurrentProcessId();
    const DWORD selfStart = ProcessStartStamp(GetCurrentProcess());
    // A mark matching a live process's id and start stays hidden. A mismatch counts as an ended
    // run: for example, running.start() - 1000 has the live id with an earlier start, so that
    // window is shown.
    const struct {
        const char* mark;
        HWND window;
        DWORD process, start;
        bool marked, shown;
    } cases[] = {
        {"a run still going", HiddenWindow(), running.id(), running.start(), true, false},
        {"this run", HiddenWindow(), self, selfStart, true, false},
        {"an ended run, its process still held", HiddenWindow(), endedHeld.id(), endedHeldStart,
         true, true},
        {"an ended run, its process gone", HiddenWindow(), endedGone.id(), endedGoneStart, true,
         true},
        {"an earlier process with the id reused", HiddenWindow(), running.id(),
         running.start() - 1000, true, true},
        {"an earlier process with this process's id", HiddenWindow(), self, selfStart + 1, true,
         true},
        {"an ended run, its id now held by a process the tool may not open", HiddenWindow(),
         closed.id(), closed.start() - 1000, true, true},
        {"a run still going that grants only limited queries", HiddenWindow(), elevated.id(),
         elevated.start(), true, false},
        {"an ended run, its id now held by one that grants only limited queries", HiddenWindow(),
         elevated.id(), elevated.start() - 1000, true, true},
        {"a child of a visible window, its run ended", HiddenWindow(parent), endedGone.id(),
         endedGoneStart, true, true},
        {"no mark", HiddenWindow(), 0, 0, false, false},
    };
    for (const auto& c : cases) {
        // The "no mark" window gets no properties and must come out hidden and unmarked.
        if (c.marked) {
            SetMark(c.window, c.process, c.start);
        }
    }
    SysShowWindowsOfEndedRuns();
    // Its steps, as the message loop runs them once the window is up; its shows
    // are requests to this thread, taken while waiting.
    EXPECT_TRUE(RunIdleWork(30000)) << "the walk has not ended";
    // Waits only for the windows expected to be shown, because their shows arrive as requests to
    // this thread.
    WaitFor([&] {
        for (const auto& c : cases) {
            if (c.shown && (GetWindowLongW(c.window, GWL_STYLE) & WS_VISIBLE) == 0) {
                return false;
            }
        }
        return true;
    });
    for (const auto& c : cases) {
        const bool shown = (GetWindowLongW(c.window, GWL_STYLE) & WS_VISIBLE) != 0;
        const bool stillMarked = GetPropW(c.window, kMarkProcess) != nullptr;
        EXPECT_EQ(shown, c.shown) << c.mark << ": shown " << shown;
        // A shown window must have lost its mark. A marked window left hidden keeps its mark, and
        // an unmarked one stays unmarked.
        EXPECT_EQ(stillMarked, c.marked && !c.shown) << c.mark << ": still marked " << stillMarked;
    }
}

} // namespace
