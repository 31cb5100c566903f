// gdi_held.h: drawing held back onto one bitmap until something reads it or draws on it
// otherwise, between the drawing calls (BitBlt, the fills, text) and the row loops: opaque copies
// a few at a time, and one solid fill written only where the copies after it leave it showing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace vantrel::gdi {

struct Dc;

// An opaque copy onto a memory context's bitmap from another bitmap: `area` (destination area
// coordinates, inside the area, non-empty) from the block at `src`, `srcStride` pixels a row,
// which no held drawing writes. Marks the area drawn.
void HoldCopy(Dc& dst, const RECT& area, const std::uint32_t* src, std::size_t srcStride);

// The painters' copies (a gem, a white square, a digit from the strip onto the back buffer):
// BitBlt's SRCCOPY of cx x cy pixels from (x1, y1) of `src` to (x, y) of `dst`, held when both
// draw on bitmaps, different ones, cut to both. False, having done nothing, for any other copy.
bool HoldBitmapCopy(Dc& dst, const Dc& src, long long x, long long y, long long cx, long long cy,
                    long long x1, long long y1);

// Fills the part of `rect` (context coordinates) inside the context's clip with one pixel
// value: held back when the context draws on a bitmap, written at once when on a window.
void FillHeld(Dc& dc, const RECT& rect, std::uint32_t pixel);

// Writes everything held; every call that reads or writes pixels otherwise, or frees a bitmap,
// calls it first.
void Settle();

// Writes what is held that drawing within `area` (area coordinates) of the context's pixels
// would meet, before that drawing: a held fill of its bitmap only there.
void SettleWithin(const Dc& dc, const RECT& area);

} // namespace vantrel::gdi
