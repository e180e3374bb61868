// A fake window system for the target handlers: windows with a rectangle, a
// title and a visible flag, a pointer position, and a log of the calls.
#pragma once
#include "hotkeys/key_choice.h"
#include "target/target_system.h"
#include "target/window_watch.h"

#include <map>
#include <utility>
#include <string>
#include <vector>

struct FakeWindow {
    int32_t left, top, right, bottom;
    std::u16string title;
    bool visible = true;
    WindowHandle parent = 0; // a child's place is in its parent's client coordinates
    WindowHandle owner = 0;  // a top-level window's owner
    // Right-to-left layout (WS_EX_LAYOUTRTL): its children's places count from
    // its client area's right edge. Its children inherit it, as they do from
    // the system unless the parent forbids it.
    bool mirrored = false;
    bool marked = false;   // carries this run's hidden mark
    bool markSeen = false; // the mark says the hide was seen done
    // Who it belongs to: a window made later with the same handle differs here.
    uint32_t process = 1000;
    uint32_t thread = 2000;
    std::u16string className = u"FakeClass";
    // In physical pixels, as the system gives them to a program that is not
    // DPI-aware: an empty rectangle means the same as the window's own.
    TargetRectangle physical{0, 0, 0, 0};
    bool hasVisibleFrame = false; // DWM answers for it
    // Its program runs as administrator: the system refuses this tool's marks
    // (SetPropW) and moves (SetWindowPos), each alone or both.
    bool refusesMark = false;
    bool refusesMove = false;
    TargetRectangle visibleFrame{0, 0, 0, 0};
};

struct HostSystem {
    std::map<WindowHandle, FakeWindow> windows;
    WindowHandle underPointer = 0;
    WindowHandle foreground = 0; // the window the user works in
    WindowHandle outlined = 0;   // the window the pick's outline is around
    WindowHandle framed = 0;     // the window whose frame was read last
    TargetRectangle outlineAt{0, 0, 0, 0};
    int32_t mouseX = 0, mouseY = 0;
    WindowHandle capture = 0;
    std::vector<std::string> log; // system calls, in order
    void (*onMessageBox)() = nullptr;
    void (*onPendingEvents)() = nullptr; // what the queue held

    // The tool's own window, as the handlers see it through its properties.
    std::map<std::pair<int32_t, int32_t>, int32_t> properties; // (record, number)
    std::map<int32_t, std::string> captions;
    std::map<std::pair<int32_t, int32_t>, const struct DimArray*> values;
    void (*emergency)() = nullptr;
    int32_t nextHotkeyId = 33001;
    std::vector<int32_t> refusedKeys; // held by another program
    std::vector<std::string> registrations;
    std::vector<int32_t> unregistered;
    // What the tool holds now, by id ("<modifiers> <key>"), and the ids it let
    // go that it did not hold (twice, or never taken).
    std::map<int32_t, std::string> heldHotkeys;
    int strayUnregisters = 0;
    // Registrations ("register <modifiers> <key>") and releases ("unregister <id>") in order.
    std::vector<std::string> hotkeyCalls;
    // The user's stored keys: whether the program's key exists, and its values.
    bool storedKeyExists = false;
    StoredValue stored[kActionCount] = {};
    int storeCalls = 0;
    bool storeFails = false; // the system refuses to write or remove them
    int chooseKeysCalls = 0;
    ChosenKey dialogKeys[kActionCount] = {}; // the keys the dialog opened with
    void (*onChooseKeys)() = nullptr;        // what happens while the dialog is open
    std::vector<int32_t> typedIntoDialog;
    WatchLook watching = nullptr; // runs now and then while set
    // The user's start-up programs: the tool's value under the Run key.
    std::u16string programPath = u"C:\\Tools\\WindowHider.exe";
    bool runKeyExists = true;
    bool runValueExists = false;
    bool runValueIsText = true; // false: another type (a REG_DWORD, say)
    std::u16string runValue;
    bool runRefused = false; // the system refuses to write or remove the value
};

HostSystem& System();
// What the watch's timer would run now.
void RunWatch();
// It or one of its parents has the right-to-left layout.
bool Mirrored(WindowHandle window);
void ResetSystem();
