// The mark a run leaves on each window it hides (window_marks_win32.cpp).
#pragma once
#include "target/target_system.h"

// A mark on each window this run hides, naming the run (its process and start
// time), so that if the run is killed before it can show the window again, the
// next run can. It lives only on the window, as window properties.
constexpr wchar_t kMarkProcessProperty[] = L"WindowHider.HiddenBy.Process";
constexpr wchar_t kMarkStartProperty[] = L"WindowHider.HiddenBy.Start"; // ms, low 32 bits
// Set once the run has seen its hide done, cleared by a new hide: a marked
// window shown again with it set was shown by its own program.
constexpr wchar_t kMarkSeenProperty[] = L"WindowHider.HiddenBy.Seen";
// The mark in two halves, around a hide that should come first: the process
// before it, which alone already names a run that has ended (no run's start
// time is 0), and false, with nothing left of the mark, when the system refuses
// the property (a window of a program running as administrator); the start
// time after it.
bool SysMarkHiddenProcess(WindowHandle window);
void SysMarkHiddenStart(WindowHandle window);
void SysMarkSeenHidden(WindowHandle window, bool seen);
// Removes the whole mark.
void SysUnmarkHidden(WindowHandle window);
