// gdi_internal.h: what the drawing layer offers the rest of the platform (resources, windows,
// hosts). Game code never sees this; it draws through windows.h alone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::gdi {

// A new bitmap holding a copy of width x height pixels (0x00RRGGBB, row 0 at the top).
// Called by LoadBitmapW. Null for a size that is not positive or too large.
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels);

// A device context that draws onto a pixel area owned by the caller (the screen of the window
// system). `origin` is where the context's (0, 0) lies in the area; `clip` (area coordinates) is
// the part it may touch, itself cut to the area. The area must outlive the context. Called by
// GetDC and BeginPaint.
HDC CreateTargetDC(std::uint32_t* pixels, int width, int height, POINT origin, RECT clip);
// Points a context made by CreateTargetDC at another area of the same context coordinates (a
// window's pixels moved between the screen and its own backing); false for any other handle.
bool RetargetDC(HDC dc, std::uint32_t* pixels, int width, int height);
// Parts of a target context's area kept aside: rectangles (area coordinates; they may overlap)
// whose pixels are read and written in another block of the same coordinates.
struct AsideParts {
    static constexpr std::size_t kMax = 8;
    RECT parts[kMax] = {};
    std::size_t count = 0;
};
// Keeps those parts of a target context's area in `pixels`, `stride` pixels a row, from now on;
// RetargetDC ends it. False for any other handle.
bool KeepAside(HDC dc, std::uint32_t* pixels, int stride, const AsideParts& parts);
// Frees a context made by CreateTargetDC; false for any other handle. Called by ReleaseDC/EndPaint.
bool DeleteTargetDC(HDC dc);
// The part of the area (area coordinates) that drawing through this context has changed since
// the last call, and resets it; empty when nothing changed. Lets a host present only what changed.
// `drew`, when given, tells whether anything was drawn at all (a copy may have changed nothing).
RECT TakeDirtyRect(HDC dc, bool* drew = nullptr);
// For the window system, when it writes a window's pixels or the screen itself: no bitmap's last
// copy onto them is to be trusted any more.
void ForgetCopies();

// Copies out the pixels of a bitmap; false for a handle that is not a live bitmap.
bool ReadBitmap(HBITMAP bitmap, int& width, int& height, std::vector<std::uint32_t>& pixels);
// The bitmap currently selected into a memory context, or null.
HBITMAP SelectedBitmap(HDC dc);

} // namespace vantrel::gdi
