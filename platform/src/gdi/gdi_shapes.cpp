// gdi_shapes.cpp: Rectangle, FillRect and SetRect, painted through the shared clipped fill.
#include <windows.h>

#include <algorithm>
#include <limits>

#include "gdi/gdi_held.h"
#include "gdi/gdi_objects.h"

using namespace vantrel;
using namespace vantrel::gdi;

namespace {

const RECT kEverywhere{std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min(),
                       std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};

// Keeps coordinates far enough from the ends of LONG that widening by a pen cannot overflow.
LONG Clamp(long long v) {
    constexpr long long kLimit = 1LL << 30;
    return static_cast<LONG>(std::clamp(v, -kLimit, kLimit));
}

} // namespace

extern "C" {

// Called by the full repaint to clear the client area of the back buffer. A rectangle of one
// colour throughout (no outline, or an outline in the brush's colour) is one fill, which the
// drawing layer may hold back; one of two colours is written at once.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return FALSE;
    }
    LONG l = Clamp(std::min(left, right)), r = Clamp(std::max(left, right));
    LONG t = Clamp(std::min(top, bottom)), b = Clamp(std::max(top, bottom));
    const Pen& pen = *dc->pen;
    const Brush& brush = *dc->brush;

    if (pen.style == PS_NULL) {
        // Without an outline Windows fills one pixel less across and down.
        if (!brush.hollow) {
            FillHeld(*dc, RECT{l, t, r - 1, b - 1}, brush.pixel);
        }
        return TRUE;
    }
    // The outline runs along the right/bottom-exclusive edges; a wide pen is centred on them.
    const LONG w = pen.width;
    const LONG half = (w - 1) / 2;
    const RECT outer{l - half, t - half, r + half, b + half};
    const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    if (IsEmpty(inner) || (!brush.hollow && brush.pixel == pen.pixel)) {
        FillHeld(*dc, outer, pen.pixel);
        return TRUE;
    }
    Settle();
    if (!brush.hollow) {
        FillClipped(*dc, inner, kEverywhere, brush.pixel);
    }
    FillClipped(*dc, RECT{outer.left, outer.top, outer.right, inner.top}, kEverywhere, pen.pixel);
    FillClipped(*dc, RECT{outer.left, inner.bottom, outer.right, outer.bottom}, kEverywhere,
                pen.pixel);
    FillClipped(*dc, RECT{outer.left, inner.top, inner.left, inner.bottom}, kEverywhere, pen.pixel);
    FillClipped(*dc, RECT{inner.right, inner.top, outer.right, inner.bottom}, kEverywhere,
                pen.pixel);
    return TRUE;
}

// Called by the window system to erase a background with the class brush.
int WINAPI FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    const Brush* brush = Objects().brushes.Find(HandleValue(hbr));
    if (dc == nullptr || lprc == nullptr || brush == nullptr) {
        return 0;
    }
    // FillRect does not reorder its corners: a reversed rectangle fills nothing.
    if (!brush->hollow) {
        FillHeld(*dc, *lprc, brush->pixel);
    }
    return 1;
}

// Called by the full repaint for the label rectangles.
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (lprc == nullptr) {
        return FALSE;
    }
    lprc->left = xLeft;
    lprc->top = yTop;
    lprc->right = xRight;
    lprc->bottom = yBottom;
    return TRUE;
}

} // extern "C"
