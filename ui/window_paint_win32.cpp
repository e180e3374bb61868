// The window layer's painting: labels, the picture box, the owner-drawn
// buttons and the main window's background.
#include "ui/window_paint_win32.h"

#include "ui/window_layout_win32.h"

namespace {

// The smallest caption font that still reads, in 96-DPI pixels.
constexpr int kSmallestCaptionHeight = 9;

// A line wider than `room` is broken after the last "+" that keeps the part
// before it within the room ("Control+Shift+" above "Alt+H"), or after the
// first when none does; the text grows by a '\n' per break, within `capacity`.
int BreakAtPlus(HDC dc, wchar_t* text, int length, int capacity, int room) {
    int start = 0; // of the line
    int after = 0; // after the line's last "+" so far; 0: none
    for (int at = 0; at < length; ++at) {
        if (text[at] == L'\r' || text[at] == L'\n') {
            start = at + 1;
            after = 0;
            continue;
        }
        RECT line = {};
        DrawTextW(dc, text + start, at + 1 - start, &line, DT_CALCRECT | DT_SINGLELINE);
        if (line.right > room && after != 0 && length < capacity) {
            for (int k = length++; k > after; --k) {
                text[k] = text[k - 1];
            }
            text[after] = L'\n';
            start = after + 1;
            at = after;
            after = 0;
        } else if (text[at] == L'+') {
            after = at + 1;
        }
    }
    return length;
}

RECT MeasureCaption(HDC dc, const wchar_t* caption, int length, const RECT& button) {
    RECT measure = button;
    DrawTextW(dc, caption, length, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    return measure;
}

} // namespace

void PaintLabel(HWND hwnd, const ControlState& control) {
    PaintScope paint(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    UniqueBrush back(CreateSolidBrush(ResolveColour(control.row->backColour)));
    FillRect(paint.dc(), &client, back.get());
    wchar_t text[kLabelCaptionLength];
    const int length = GetWindowTextW(hwnd, text, kLabelCaptionLength);
    if (length > 0) {
        SelectedObject font(paint.dc(), ProgramFont());
        SetBkMode(paint.dc(), TRANSPARENT);
        SetTextColor(paint.dc(), ResolveColour(control.row->textColour));
        // A title's "&" is a character of the title, not a mnemonic.
        DrawTextW(paint.dc(), text, length, &client, kLabelTextLayout | DT_NOPREFIX);
    }
}

void PaintPictureBox(HWND hwnd, const ControlState& control) {
    PaintScope paint(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    SelectedObject brush(paint.dc(), control.background.get());
    PatBlt(paint.dc(), 0, 0, client.right, client.bottom, PATCOPY);
    if (control.picture) {
        DrawIconEx(paint.dc(), 0, 0, control.picture.get(), 0, 0, 0, nullptr, DI_NORMAL);
    }
}

void DrawOwnerButton(const DRAWITEMSTRUCT& item) {
    ControlState* control = ControlOf(item.hwndItem);
    if (control == nullptr) {
        return;
    }
    const ButtonColours& colours = *g_window.definition->buttonColours;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool lit = control->hot || pressed;
    HDC dc = item.hDC;
    RECT rect = item.rcItem;

    if (lit) {
        UniquePen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        UniqueBrush fill(CreateSolidBrush(colours.hotBack));
        SelectedObject usePen(dc, pen.get());
        SelectedObject useBrush(dc, fill.get());
        const int corner = ScaledLength(8);
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, corner, corner);
    } else {
        UniqueBrush fill(CreateSolidBrush(focused ? colours.focusBack : colours.normalBack));
        FillRect(dc, &rect, fill.get());
    }

    wchar_t caption[kButtonCaptionLength + 4];
    int length = GetWindowTextW(item.hwndItem, caption, kButtonCaptionLength);
    UniqueFont fitted; // before the selection, which puts the first font back at the end
    SelectedObject font(dc, ProgramFont());
    // A caption wider or taller than the button (a long key name, a key another
    // program holds) is broken at "+", then drawn in a font that fits, down to
    // the smallest that reads; one that fits keeps the font.
    const int roomWidth = rect.right - rect.left - 4;
    const int room = rect.bottom - rect.top - 2;
    length = BreakAtPlus(dc, caption, length, kButtonCaptionLength + 3, roomWidth);
    RECT measure = MeasureCaption(dc, caption, length, rect);
    LOGFONTW face;
    const int high = measure.bottom - measure.top;
    const int wide = measure.right - measure.left;
    if ((high > room || wide > roomWidth) &&
        GetObjectW(ProgramFont(), sizeof face, &face) == sizeof face) {
        const int byHeight = MulDiv(face.lfHeight, room - 1, high);
        const int byWidth = MulDiv(face.lfHeight, roomWidth, wide);
        const int smallest = -ScaledLength(kSmallestCaptionHeight);
        // lfHeight is negative: the larger of the two is the smaller font.
        face.lfHeight = byHeight > byWidth ? byHeight : byWidth;
        face.lfHeight = face.lfHeight > smallest ? smallest : face.lfHeight;
        face.lfWidth = 0;
        fitted.reset(CreateFontIndirectW(&face));
        SelectObject(dc, fitted.get());
        measure = MeasureCaption(dc, caption, length, rect);
    }
    // Still too wide at the smallest: the words that do not fit end in "…".
    if (measure.right - measure.left > roomWidth) {
        measure.left = rect.left + 2;
        measure.right = rect.right - 2;
    }
    const int w = measure.right - measure.left;
    const int h = measure.bottom - measure.top;
    RECT text;
    text.left = rect.left + (rect.right - rect.left - w) / 2;
    text.top = rect.top + (rect.bottom - rect.top - h) / 2;
    if (pressed) {
        const int shift = ScaledLength(g_window.definition->buttonCaptionShift);
        text.left += shift;
        text.top += shift;
    }
    text.right = text.left + w;
    text.bottom = text.top + h;
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_WORDBREAK | DT_CENTER | DT_WORD_ELLIPSIS;
    if (disabled) {
        RECT etch = text;
        OffsetRect(&etch, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, caption, length, &etch, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextW(dc, caption, length, &text, format);
        return;
    }
    SetTextColor(dc, lit ? colours.hotText : (focused ? colours.focusText : colours.normalText));
    DrawTextW(dc, caption, length, &text, format);
}

void PaintMainBackground(HWND hwnd, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}
