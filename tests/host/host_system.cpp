/*
 * Fakes the system layer for the native tests: each Sys function reads or changes the one
 * HostSystem returned by System(), and many push a line onto System().log for the sequence tests
 * to compare. Windows sit in a map keyed by handle, with screen rectangles, parent and owner
 * links, visibility, marks and refusal flags that make the matching call fail; ascending handle
 * order serves as the Z order. Hotkeys, stored keys, the run value and the outline keep their own
 * fields, and hooks let a test act inside a call. ResetSystem releases the outline before
 * replacing the whole state.
 */
#include "tests/host/host_system.h"

#include "app/globals.h"
#include "app/runtime.h"
#include "hotkeys/hotkey_actions.h"
#include "hotkeys/hotkey_service.h"
#include "hotkeys/hotkey_system.h"
#include "hotkeys/startup_entry.h"
#include "target/pick_outline.h"
#include "target/start_restore.h"
#include "target/window_identity.h"
#include "target/window_marks.h"
#include "target/window_watch.h"
#include "tests/host/host_runtime.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

HostSystem& System() {
    static HostSystem system;
    return system;
}

// True when the window or any ancestor reached through parent links is mirrored; the walk ends at
// the first handle not in the map, parent 0 for a top-level window.
bool Mirrored(WindowHandle window) {
    for (auto it = System().windows.find(window); it != System().windows.end();
         it = System().windows.find(it->second.parent)) {
        if (it->second.mirrored) {
            return true;
        }
    }
    return false;
}

void ResetSystem() {
    ReleaseOutline(); // forgets the window a test left outlined
    System() = HostSystem();
}

// SetWindowPos's flags by their names, as Wine's message sequences write them,
// so that a failing log explains itself; bits without a name in hexadecimal.
std::string SwpNames(uint32_t flags) {
    // The order here is the order of the names: hide with async gives
    // "SWP_HIDEWINDOW|SWP_ASYNCWINDOWPOS".
    static const struct {
        uint32_t bit;
        const char* name;
    } kNames[] = {{kSwpNoZOrder, "SWP_NOZORDER"},
                  {kSwpNoActivate, "SWP_NOACTIVATE"},
                  {kSwpShowWindow, "SWP_SHOWWINDOW"},
                  {kSwpHideWindow, "SWP_HIDEWINDOW"},
                  {kSwpAsyncWindowPos, "SWP_ASYNCWINDOWPOS"}};
    std::string names;
    for (const auto& n : kNames) {
        if ((flags & n.bit) != 0) {
            names += (names.empty() ? "" : "|") + std::string(n.name);
            // Each named bit is removed, so only unnamed bits are left for the hexadecimal part.
            flags &= ~n.bit;
        }
    }
    // No flags at all still give a name, "0x0"; unnamed bits follow the names after a "|".
    if (flags != 0 || names.empty()) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%x", flags);
        names += (names.empty() ? "" : "|") + std::string(rest);
    }
    return names;
}

// Always the window a test put under the pointer, wherever the point is.
WindowHandle SysWindowFromPoint(int32_t x, int32_t y) {
    System().log.push_back("WindowFromPoint " + std::to_string(x) + "," + std::to_string(y));
    return System().underPointer;
}

namespace {

// A text into the caller's buffer as the system copies it: cut to fit, with its end.
int32_t CopyOut(const std::u16string& text, char16_t* buffer, int32_t limit) {
    // With no room even for the end nothing is written and 0 returned.
    if (limit < 1) {
        return 0;
    }
    // At most limit - 1 units leave room for the end: "Main" with limit 3 gives "Ma" and returns
    // 2, the units without the end.
    const size_t n = std::min(text.size(), static_cast<size_t>(limit - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = u'\0';
    return static_cast<int32_t>(n);
}

} // namespace

int32_t SysGetWindowTitle(WindowHandle window, char16_t* buffer, int32_t limit) {
    System().log.push_back("GetWindowText " + std::to_string(window));
    auto it = System().windows.find(window);
    // An unknown window gives 0 and leaves the buffer as it was.
    return it == System().windows.end() ? 0 : CopyOut(it->second.title, buffer, limit);
}

// The fake's code page is 936, as the test prefix's: two bytes for the CJK
// characters and full-width forms, one for ASCII, and one "?" for what it cannot
// hold (an emoji, Arabic).
int32_t SysAnsiLength(const char16_t* text, int32_t units) {
    int32_t bytes = 0;
    for (int32_t k = 0; k < units; ++k) {
        const char16_t c = text[k];
        // A high surrogate followed by another unit is one character of one byte; as the last unit
        // it falls through and counts one byte alone. Example: u"中a" is 2 + 1 = 3 bytes.
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < units) {
            ++k; // a pair is one character
            bytes += 1;
        } else {
            const bool gbk = (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
            bytes += gbk ? 2 : 1;
        }
    }
    return bytes;
}

void SysSetCapture(WindowHandle window) {
    System().log.push_back("SetCapture");
    System().capture = window;
}

void SysReleaseCapture() {
    System().log.push_back("ReleaseCapture");
    System().capture = 0;
}

void SysGetWindowRect(WindowHandle window, TargetRectangle* rect) {
    System().log.push_back("GetWindowRect " + std::to_string(window));
    auto it = System().windows.find(window);
    if (it != System().windows.end()) {
        *rect = {it->second.left, it->second.top, it->second.right, it->second.bottom};
    }
}

bool SysSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y,
                     int32_t width, int32_t height, uint32_t flags) {
    System().log.push_back("SetWindowPos " + std::to_string(window) + " after " +
                           std::to_string(insertAfter) + " " + std::to_string(x) + "," +
                           std::to_string(y) + " " + std::to_string(width) + "x" +
                           std::to_string(height) + " " + SwpNames(flags));
    auto it = System().windows.find(window);
    if (it == System().windows.end()) {
        return true; // a window closed meanwhile is no refusal
    }
    // A refusal comes before any change, so the window keeps its place and visibility.
    if (it->second.refusesMove) {
        return false;
    }
    // Kept in screen coordinates, as GetWindowRect reads them.
    int32_t left = x;
    int32_t top = y;
    // A child's x and y are relative to its parent, and under a mirrored parent x runs from its
    // right edge: with a parent from 100 to 400, x 10 and width 50 give left 110, or 340 mirrored.
    if (it->second.parent != 0) {
        const FakeWindow& parent = System().windows[it->second.parent];
        left = Mirrored(it->second.parent) ? parent.right - x - width : parent.left + x;
        top += parent.top;
    }
    FakeWindow& w = it->second;
    w.left = left;
    w.top = top;
    w.right = left + width;
    w.bottom = top + height;
    // Both bits set leave the window visible, the show being applied last.
    if (flags & kSwpHideWindow) {
        it->second.visible = false;
    }
    if (flags & kSwpShowWindow) {
        it->second.visible = true;
    }
    return true;
}

void SysYieldToOtherThreads() {
    System().log.push_back("YieldToOtherThreads");
}

void SysAllowForeground(uint32_t process) {
    System().log.push_back("AllowForeground " + std::to_string(process));
}

// The fake's parents have no frame: client area and window coincide.
void SysScreenToParent(WindowHandle window, TargetRectangle* rect) {
    // The reverse of SetWindowPos's mapping; a top-level or unknown window keeps screen
    // coordinates, and under a mirrored parent with right edge 400 a right of 390 gives left 10.
    auto it = System().windows.find(window);
    if (it == System().windows.end() || it->second.parent == 0) {
        return;
    }
    const FakeWindow& parent = System().windows[it->second.parent];
    const int32_t width = rect->right - rect->left;
    const int32_t left =
        Mirrored(it->second.parent) ? parent.right - rect->right : rect->left - parent.left;
    *rect = {left, rect->top - parent.top, left + width, rect->bottom - parent.top};
}

namespace {

// The class's atom, as the system's atom table gives one per class name.
uint32_t ClassAtom(const std::u16string& className) {
    // Kept outside HostSystem, so ResetSystem does not clear it: a class name keeps its atom for
    // the rest of the run, the first name getting 0xC000, the next 0xC001.
    static std::map<std::u16string, uint32_t> atoms;
    const auto found = atoms.find(className);
    if (found != atoms.end()) {
        return found->second;
    }
    const uint32_t atom = 0xC000 + static_cast<uint32_t>(atoms.size());
    atoms[className] = atom;
    return atom;
}

} // namespace

bool SysReadOwnership(WindowHandle window, WindowIdentity* identity) {
    *identity = WindowIdentity();
    auto it = System().windows.find(window);
    if (it == System().windows.end()) {
        return false;
    }
    identity->process = it->second.process;
    identity->processStart = it->second.process * 7; // stands for the start time
    identity->thread = it->second.thread;
    identity->classAtom = ClassAtom(it->second.className);
    return true;
}

bool SysReadIdentity(WindowHandle window, WindowIdentity* identity) {
    if (!SysReadOwnership(window, identity)) {
        return false;
    }
    const FakeWindow& w = System().windows[window];
    // copy writes at most kClassNameLimit - 1 units and no end; the units after them keep what the
    // reset in SysReadOwnership left.
    w.className.copy(identity->className, kClassNameLimit - 1);
    identity->child = w.parent != 0;
    return true;
}

void SysReleaseHeldProcess() {
    System().log.push_back("ReleaseHeldProcess");
}

WindowState SysWindowState(WindowHandle window) {
    // A window not in the map counts as gone; otherwise only the visible flag decides.
    auto it = System().windows.find(window);
    if (it == System().windows.end()) {
        return WindowState::Gone;
    }
    return it->second.visible ? WindowState::Shown : WindowState::Hidden;
}

void SysWatchHiddenWindows(WatchLook look) {
    System().watching = look;
}

void RunWatch() {
    // Runs the look given to SysWatchHiddenWindows once, when a test asks; nothing happens before
    // one is set.
    if (System().watching != nullptr) {
        System().watching();
    }
}

void SysCursorPos(int32_t* x, int32_t* y) {
    *x = System().mouseX;
    *y = System().mouseY;
}

// The loop takes what the queue held, then the call.
void RunAfterPendingEvents(Subroutine call) {
    // The hook runs first, so what a test queues is logged before "AfterPendingEvents" and the
    // call.
    if (System().onPendingEvents != nullptr) {
        System().onPendingEvents();
    }
    System().log.push_back("AfterPendingEvents");
    call();
}

void ShowMessageBox(const char* text, const char* caption) {
    // Logged before the hook, so the box precedes anything the hook does; the sequence tests match
    // its text by prefix.
    System().log.push_back(std::string("MessageBox ") + text + " / " + caption);
    if (System().onMessageBox != nullptr) {
        System().onMessageBox();
    }
}

void SetEmergencyCallback(void (*callback)()) {
    System().emergency = callback;
}

int32_t RegisterSystemHotkey(void* owner, void* receiver, int32_t modifiers, int32_t virtualKey) {
    // The id is taken before the refusal check, so a refused key still uses one, and every attempt
    // is recorded in both lists.
    const int32_t id = System().nextHotkeyId++;
    System().registrations.push_back(std::to_string(reinterpret_cast<uintptr_t>(owner)) + " " +
                                     std::to_string(reinterpret_cast<uintptr_t>(receiver)) + " " +
                                     std::to_string(modifiers) + " " + std::to_string(virtualKey));
    System().hotkeyCalls.push_back("register " + std::to_string(modifiers) + " " +
                                   std::to_string(virtualKey));
    const auto& refused = System().refusedKeys;
    if (std::find(refused.begin(), refused.end(), virtualKey) != refused.end()) {
        // A refused key returns 0 and is not held.
        return 0;
    }
    System().heldHotkeys[id] = std::to_string(modifiers) + " " + std::to_string(virtualKey);
    return id;
}

void UnregisterSystemHotkey(void*, int32_t id) {
    // Id 0, a failed registration, is ignored; an id not held counts as a stray unregister.
    if (id != 0) {
        System().strayUnregisters += System().heldHotkeys.erase(id) == 0 ? 1 : 0;
        System().unregistered.push_back(id);
        System().hotkeyCalls.push_back("unregister " + std::to_string(id));
    }
}

// Key names as an English layout gives them.
void SysKeyName(int32_t virtualKey, char* utf8, int size) {
    std::string name;
    switch (virtualKey) {
    case 0x10:
        name = "Shift";
        break;
    case 0x11:
        name = "Ctrl";
        break;
    case 0x12:
        name = "Alt";
        break;
    case 0x5B:
        name = "Win";
        break;
    default:
        // 0x70 to 0x87 name F1 to F24, as 0x70 - 0x6F = 1.
        if (virtualKey >= 0x70 && virtualKey <= 0x87) {
            name = "F" + std::to_string(virtualKey - 0x6F);
        } else if ((virtualKey >= '0' && virtualKey <= '9') ||
                   (virtualKey >= 'A' && virtualKey <= 'Z')) {
            name = std::string(1, static_cast<char>(virtualKey));
        } else {
            name = "#" + std::to_string(virtualKey);
        }
    }
    // snprintf cuts the name to size - 1 bytes and ends it whenever size is positive.
    std::snprintf(utf8, static_cast<size_t>(size), "%s", name.c_str());
}

void SysReadStoredKeys(StoredValue stored[kActionCount]) {
    for (int k = 0; k < kActionCount; ++k) {
        // Without a stored key every action reads as missing.
        stored[k] =
            System().storedKeyExists ? System().stored[k] : StoredValue{StoredKind::Missing, 0};
    }
}

bool SysStoreKeys(const ChosenKey keys[kActionCount]) {
    ++System().storeCalls;
    // A failed store still counts as a call and leaves the stored values as they were.
    if (System().storeFails) {
        return false;
    }
    // Only the keys other than their defaults.
    bool own = false;
    // A key equal to its default is stored as missing, and storedKeyExists is true only when some
    // key differs: storing all defaults reads back as no stored keys.
    for (int k = 0; k < kActionCount; ++k) {
        const bool differs = !SameKey(keys[k], kHotkeyActions[k].defaultKey);
        own = own || differs;
        System().stored[k] = differs ? StoredValue{StoredKind::Number, StoredFormOfKey(keys[k])}
                                     : StoredValue{StoredKind::Missing, 0};
    }
    System().storedKeyExists = own;
    return true;
}

void SysChooseKeys(const ChosenKey* inUse) {
    ++System().chooseKeysCalls;
    // The keys in use are copied before the hook, so the hook finds them in dialogKeys.
    std::copy(inUse, inUse + kActionCount, System().dialogKeys);
    if (System().onChooseKeys != nullptr) {
        System().onChooseKeys();
    }
}

void SysTypeKeyIntoDialog(ChosenKey key) {
    System().typedIntoDialog.push_back(key.virtualKey);
}

bool SysMarkHiddenProcess(WindowHandle window) {
    // Logged before the refusal check, so a refused mark still appears in the log.
    System().log.push_back("Mark " + std::to_string(window));
    auto it = System().windows.find(window);
    // An unknown window is marked without complaint: true, with nothing changed.
    if (it != System().windows.end()) {
        if (it->second.refusesMark) {
            return false;
        }
        it->second.marked = true;
    }
    return true;
}

void SysMarkHiddenStart(WindowHandle window) {
    System().log.push_back("MarkStart " + std::to_string(window));
}

void SysMarkSeenHidden(WindowHandle window, bool seen) {
    // No log line; an unknown window is ignored.
    auto it = System().windows.find(window);
    if (it != System().windows.end()) {
        it->second.markSeen = seen;
    }
}

void SysUnmarkHidden(WindowHandle window) {
    System().log.push_back("Unmark " + std::to_string(window));
    auto it = System().windows.find(window);
    if (it != System().windows.end()) {
        // Both the mark and its seen state are cleared.
        it->second.marked = false;
        it->second.markSeen = false;
    }
}

void SysShowWindowsOfEndedRuns() {
    // Recorded in the runtime's calls, not the system log, so it shows in StartProgram's call
    // order.
    Host().calls.push_back("ShowWindowsOfEndedRuns");
}

WindowHandle SysRootWindow(WindowHandle window) {
    auto it = System().windows.find(window);
    // Follows parent links to the top-level window; an unknown window is its own root.
    while (it != System().windows.end() && it->second.parent != 0) {
        window = it->second.parent;
        it = System().windows.find(window);
    }
    return window;
}

int32_t SysGetClassName(WindowHandle window, char16_t* buffer, int32_t limit) {
    auto it = System().windows.find(window);
    return it == System().windows.end() ? 0 : CopyOut(it->second.className, buffer, limit);
}

bool SysHasChildOfClass(WindowHandle parent, const char16_t* className) {
    // Only direct children, with the class compared in full.
    for (const auto& [handle, window] : System().windows) {
        if (window.parent == parent && window.className == className) {
            return true;
        }
    }
    return false;
}

WindowHandle SysOwnerOf(WindowHandle window) {
    auto it = System().windows.find(window);
    return it != System().windows.end() ? it->second.owner : 0;
}

bool SysIsChildWindow(WindowHandle window) {
    System().log.push_back("IsChild " + std::to_string(window));
    auto it = System().windows.find(window);
    return it != System().windows.end() && it->second.parent != 0;
}

// The fake's Z order is the handles' order, the lowest handle on top.
int32_t SysVisibleWindowsWhere(WindowTest test, WindowHandle about, WindowHandle* out,
                               int32_t limit) {
    int32_t count = 0;
    // The map runs in ascending handles, so the results come topmost first; only visible top-level
    // windows that pass the test count.
    for (const auto& [handle, window] : System().windows) {
        if (window.parent == 0 && window.visible && test(handle, about)) {
            // Matches past limit are counted but not stored, so a count above limit shows the room
            // was too small.
            if (count < limit) {
                out[count] = handle;
            }
            ++count;
        }
    }
    System().log.push_back("VisibleWindowsWhere " + std::to_string(about) + " room " +
                           std::to_string(limit) + ": " + std::to_string(count));
    return count;
}

WindowHandle SysForegroundWindow() {
    System().log.push_back("ForegroundWindow");
    return System().foreground;
}

bool SysReadFrame(WindowHandle window, WindowFrame* frame) {
    auto it = System().windows.find(window);
    if (it == System().windows.end()) {
        return false;
    }
    // Remembered so SysShowOutline knows which window the next outline is around.
    System().framed = window;
    const FakeWindow& w = it->second;
    frame->window = {w.left, w.top, w.right, w.bottom};
    // A physical rectangle left empty means physical and logical pixels agree, so the window
    // rectangle is used.
    const bool samePixels = w.physical.right <= w.physical.left;
    frame->physical = samePixels ? frame->window : w.physical;
    frame->hasVisibleFrame = w.hasVisibleFrame;
    frame->visibleFrame = w.visibleFrame;
    return true;
}

bool SysShowOutline(const TargetRectangle& at) {
    // Drawn on the rectangle of the frame read last: the window it is around.
    const WindowHandle around = System().framed;
    // Logged only when the outlined window changes: moving over one window adds one line.
    if (around != System().outlined) {
        System().log.push_back("Outline " + std::to_string(around));
    }
    System().outlined = around;
    System().outlineAt = at;
    return true;
}

void SysHideOutline() {
    // Logged only when an outline was shown.
    if (System().outlined != 0) {
        System().log.push_back("Outline 0");
    }
    System().outlined = 0;
}

void SysReleaseOutline() {
    // Always logged, unlike hiding.
    System().log.push_back("ReleaseOutline");
    System().outlined = 0;
}

namespace {

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end()); // the tests' paths are ASCII
}

} // namespace

int32_t SysProgramPath(char16_t* path, int32_t size) {
    const std::u16string& program = System().programPath;
    // A path that fills the buffer leaves no room for its end and gives -1.
    if (static_cast<int32_t>(program.size()) >= size) {
        return -1;
    }
    return CopyOut(program, path, size);
}

int32_t SysReadRunValue(char16_t* text, int32_t size) {
    const HostSystem& s = System();
    // No key, no value, a value that is not text or one too long for the buffer all give -1.
    if (!s.runKeyExists || !s.runValueExists || !s.runValueIsText ||
        static_cast<int32_t>(s.runValue.size()) >= size) {
        return -1;
    }
    return CopyOut(s.runValue, text, size);
}

bool SysSetRunValue(const char16_t* text, int32_t length) {
    // A null text asks to delete the value.
    if (text == nullptr) {
        System().log.push_back("DeleteRun");
    } else {
        System().log.push_back("WriteRun " +
                               Narrow(std::u16string(text, static_cast<size_t>(length))));
    }
    // A text whose length is not followed by its end is refused after being logged; a refusal
    // changes nothing.
    if (System().runRefused || (text != nullptr && text[length] != u'\0')) {
        return false;
    }
    System().runKeyExists = true;
    // After a delete the value no longer exists, though runValue keeps its old text.
    System().runValueExists = text != nullptr;
    System().runValueIsText = true;
    if (text != nullptr) {
        System().runValue.assign(text, static_cast<size_t>(length));
    }
    return true;
}

void SysUpperCase(char16_t* text, int32_t length) {
    for (int32_t k = 0; k < length; ++k) {
        // Only ASCII letters change.
        if (text[k] >= u'a' && text[k] <= u'z') {
            text[k] = static_cast<char16_t>(text[k] - u'a' + u'A');
        }
    }
}
