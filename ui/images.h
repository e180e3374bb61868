// Pictures and mouse pointers made from byte values (ByteSet).
#pragma once
#include <windows.h>

struct DimArray;

// An icon to paint, or null when the value is not a picture this tool shows;
// its size is the image's at 96 DPI, scaled to `dpi`.
HICON MakePictureFromValue(const DimArray* value, int dpi);
// A cursor, or null when the value gives no cursor of its own; sized as a picture.
HCURSOR MakeCursorFromValue(const DimArray* value, int dpi);
// The program icon at one size, loaded from the executable's resources; null
// where the executable carries none.
HICON LoadProgramIcon(int size);
