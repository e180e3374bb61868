// The window layer's painting: labels, the picture box, the owner-drawn
// buttons and the main window's background.
#include "ui/window_paint_win32.h"

#include "ui/window_layout_win32.h"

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

    wchar_t caption[kButtonCaptionLength];
    const int length = GetWindowTextW(item.hwndItem, caption, kButtonCaptionLength);
    UniqueFont fitted; // before the selection, which puts the first font back at the end
    SelectedObject font(dc, ProgramFont());
    RECT measure = rect;
    DrawTextW(dc, caption, length, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    // A caption taller than the button (a long key name, a key another program
    // holds) gets a font that fits, so that it shows whole; one that fits keeps the font.
    const int room = rect.bottom - rect.top - 2;
    LOGFONTW face;
    if (measure.bottom - measure.top > room &&
        GetObjectW(ProgramFont(), sizeof face, &face) == sizeof face) {
        face.lfHeight = MulDiv(face.lfHeight, room - 1, measure.bottom - measure.top);
        face.lfWidth = 0;
        fitted.reset(CreateFontIndirectW(&face));
        SelectObject(dc, fitted.get());
        measure = rect;
        DrawTextW(dc, caption, length, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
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
    const UINT format = DT_WORDBREAK | DT_CENTER;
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
