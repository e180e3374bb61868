// The probe's commands about windows other than the tool's own main window, for its main.
#pragma once
#include <windows.h>

int ShowAnyWindow(const wchar_t* handleText);
int ShowAt(const wchar_t* xText, const wchar_t* yText);
int ListTools();
int ShowToolWindows();
int PostClose(const wchar_t* handleText);
