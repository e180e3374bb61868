// What the probe's commands share: how they write values, and how they find the tool.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Tabs and line ends are escaped so that one value never breaks a line or a field.
std::string Utf8(const wchar_t* text);
std::string Hex(unsigned long value);
std::string Handle(HWND hwnd);
std::string Rect(const RECT& r);
std::string Size(const RECT& r);
std::string Caption(HWND hwnd);
std::string ClassOf(HWND hwnd);
std::string Rgb(COLORREF c);
// A window handle written in decimal, as the scripts pass it.
bool ParseHandle(const wchar_t* text, HWND* hwnd);

HWND MainWindow();
// The tool's process id, 0 when there is no main window.
DWORD ToolProcess();
// The visible top-level windows of a process, in Z order.
std::vector<HWND> VisibleWindowsOf(DWORD process);
