// gdi_blit.cpp: BitBlt and the single-pixel calls. Every copy is cut to the source surface and
// to the destination's clip before a single pixel moves, so no argument reaches foreign memory.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_held.h"
#include "gdi/gdi_objects.h"
#include "gdi/gdi_rows.h"

using namespace vantrel;
using namespace vantrel::gdi;

namespace {

// Rows of one blit, once both rectangles are cut to size.
struct Span {
    std::uint32_t* dst;
    const std::uint32_t* src;
    std::size_t dstStride;
    std::size_t srcStride;
    std::size_t width;
    std::size_t rows;
};

// Rows within one area (a window scrolled onto itself): memmove per row, ordered so that no row
// is read after it has been written.
void MoveRows(const Span& s, bool overlapDown) {
    const std::size_t bytes = s.width * sizeof(std::uint32_t);
    if (s.dstStride == s.width && s.srcStride == s.width) {
        std::memmove(s.dst, s.src, bytes * s.rows);
        return;
    }
    if (overlapDown) {
        for (std::size_t r = s.rows; r-- > 0;) {
            std::memmove(s.dst + r * s.dstStride, s.src + r * s.srcStride, bytes);
        }
        return;
    }
    for (std::size_t r = 0; r < s.rows; ++r) {
        std::memmove(s.dst + r * s.dstStride, s.src + r * s.srcStride, bytes);
    }
}

// Exclusive-or within one area: walk so that no pixel is read after it has been written.
void XorInPlace(const Span& s, bool backwards) {
    if (backwards) {
        for (std::size_t r = s.rows; r-- > 0;) {
            std::uint32_t* d = s.dst + r * s.dstStride;
            const std::uint32_t* src = s.src + r * s.srcStride;
            for (std::size_t i = s.width; i-- > 0;) {
                d[i] ^= src[i];
            }
        }
        return;
    }
    for (std::size_t r = 0; r < s.rows; ++r) {
        std::uint32_t* d = s.dst + r * s.dstStride;
        const std::uint32_t* src = s.src + r * s.srcStride;
        for (std::size_t i = 0; i < s.width; ++i) {
            d[i] ^= src[i];
        }
    }
}

// A bitmap copied onto a window's area (the present of a back buffer): when the last copy from it
// went to the same place with the same rectangle and nothing else has drawn on that area since,
// the area still holds the bitmap's pixels except where the bitmap has been drawn on; only that
// part is copied and marked, so the window system and the host hear of what really changed.
void CopyOntoWindow(Dc& dst, Bitmap& from, const RECT& area, long long sx, long long sy) {
    const Bitmap::LastCopy copy{dst.pixels,
                                dst.aside,
                                Objects().targetWrites,
                                area.left,
                                area.top,
                                sx,
                                sy,
                                static_cast<std::size_t>(area.right - area.left),
                                static_cast<std::size_t>(area.bottom - area.top)};
    const RECT whole{static_cast<LONG>(sx), static_cast<LONG>(sy),
                     static_cast<LONG>(sx + (area.right - area.left)),
                     static_cast<LONG>(sy + (area.bottom - area.top))};
    const bool again = from.lastCopy == copy;
    const std::size_t parts = again ? from.drawnParts : 1;
    dst.drew = true;
    for (std::size_t i = 0; i < parts; ++i) {
        const RECT part = again ? Intersect(from.drawn[i], whole) : whole;
        if (IsEmpty(part)) {
            continue;
        }
        const RECT to{area.left + (part.left - whole.left), area.top + (part.top - whole.top),
                      area.left + (part.right - whole.left), area.top + (part.bottom - whole.top)};
        const std::uint32_t* first = from.pixels.data() +
                                     static_cast<std::size_t>(part.top) * from.width +
                                     static_cast<std::size_t>(part.left);
        if (dst.asideParts.count != 0) {
            DrawPieces(dst, to, PixelOp::Copy, 0, first, static_cast<std::size_t>(from.width));
            continue;
        }
        rows::Copy(rows::Block{dst.pixels + static_cast<std::size_t>(to.top) * dst.width +
                                   static_cast<std::size_t>(to.left),
                               static_cast<std::size_t>(dst.width)},
                   rows::ConstBlock{first, static_cast<std::size_t>(from.width)},
                   static_cast<std::size_t>(part.right - part.left),
                   static_cast<std::size_t>(part.bottom - part.top));
        MarkDirty(dst, to);
    }
    from.drawnParts = 0;
    from.lastCopy = copy;
    from.lastCopy.generation = Objects().targetWrites;
}

// Whether two contexts' pixels may lie in the same memory (the area or a part kept aside).
bool SharePixels(const Dc& a, const Dc& b) {
    return a.pixels == b.pixels ||
           (a.aside != nullptr && (a.aside == b.pixels || a.aside == b.aside)) ||
           (b.aside != nullptr && b.aside == a.pixels);
}

// A source rectangle read out of a context that keeps parts aside, or that shares memory with
// the destination (so no pixel is read after it has been written).
VANTREL_COMPACT std::vector<std::uint32_t> ReadOut(const Dc& src, const RECT& r) {
    const std::size_t width = static_cast<std::size_t>(r.right - r.left);
    std::vector<std::uint32_t> copy(width * static_cast<std::size_t>(r.bottom - r.top));
    ForEachPiece(src, r, [&](const Piece& p) {
        rows::Copy(rows::Block{copy.data() + static_cast<std::size_t>(p.rect.top - r.top) * width +
                                   static_cast<std::size_t>(p.rect.left - r.left),
                               width},
                   rows::ConstBlock{p.first, p.stride},
                   static_cast<std::size_t>(p.rect.right - p.rect.left),
                   static_cast<std::size_t>(p.rect.bottom - p.rect.top));
    });
    return copy;
}

// Cuts [from, from + size) on both sides to the bounds given, in 64 bits so no sum overflows.
// `lo`/`hi` come back as offsets into the requested extent.
void CutAxis(long long dstFrom, long long dstLo, long long dstHi, long long& lo, long long& hi) {
    if (dstFrom + lo < dstLo) {
        lo = dstLo - dstFrom;
    }
    if (dstFrom + hi > dstHi) {
        hi = dstHi - dstFrom;
    }
}

} // namespace

extern "C" {

// Called by the painters for every gem, digit and present; by the window system for moves.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    Dc* dst = FindDc(hdc);
    if (dst == nullptr) {
        return FALSE;
    }
    const bool usesSource = rop == SRCCOPY || rop == SRCINVERT;
    if (!usesSource && rop != BLACKNESS && rop != WHITENESS) {
        return FALSE;
    }
    Dc* src = nullptr;
    if (usesSource) {
        src = FindDc(hdcSrc);
        if (src == nullptr) {
            return FALSE;
        }
    }
    // A negative or zero extent draws nothing and is not an error.
    if (cx <= 0 || cy <= 0) {
        return TRUE;
    }
    if (rop == SRCCOPY && HoldBitmapCopy(*dst, *src, x, y, cx, cy, x1, y1)) {
        return TRUE;
    }

    long long l = 0, t = 0, r = cx, b = cy;
    const RECT db = DcBounds(*dst);
    CutAxis(x, db.left, db.right, l, r);
    CutAxis(y, db.top, db.bottom, t, b);
    if (src != nullptr) {
        // The part of the source outside its surface copies nothing: the destination keeps
        // its pixels there, as Windows does for a memory bitmap.
        const RECT sb = DcBounds(*src);
        CutAxis(x1, sb.left, sb.right, l, r);
        CutAxis(y1, sb.top, sb.bottom, t, b);
    }
    if (r <= l || b <= t) {
        return TRUE;
    }

    const long long dx = x + l + dst->origin.x;
    const long long dy = y + t + dst->origin.y;
    const std::size_t width = static_cast<std::size_t>(r - l);
    const std::size_t rows = static_cast<std::size_t>(b - t);
    std::uint32_t* dp =
        dst->pixels + static_cast<std::size_t>(dy) * dst->width + static_cast<std::size_t>(dx);
    const RECT area{static_cast<LONG>(dx), static_cast<LONG>(dy),
                    static_cast<LONG>(dx + static_cast<long long>(width)),
                    static_cast<LONG>(dy + static_cast<long long>(rows))};
    const rows::Block to{dp, static_cast<std::size_t>(dst->width)};
    const bool split = dst->asideParts.count != 0;
    if (src == nullptr) {
        FillHeld(*dst,
                 RECT{static_cast<LONG>(x + l), static_cast<LONG>(y + t), static_cast<LONG>(x + r),
                      static_cast<LONG>(y + b)},
                 rop == WHITENESS ? 0xFFFFFFu : 0u);
        return TRUE;
    }
    const long long sx = x1 + l + src->origin.x;
    const long long sy = y1 + t + src->origin.y;
    const std::uint32_t* sp =
        src->pixels + static_cast<std::size_t>(sy) * src->width + static_cast<std::size_t>(sx);
    const rows::ConstBlock from{sp, static_cast<std::size_t>(src->width)};
    const bool sameArea = SharePixels(*dst, *src);
    Settle();
    if (!sameArea && rop == SRCCOPY && dst->target && src->bitmap != nullptr && !src->target) {
        CopyOntoWindow(*dst, *src->bitmap, area, sx, sy);
        return TRUE;
    }
    if (split || src->asideParts.count != 0) {
        const PixelOp op = rop == SRCCOPY ? PixelOp::Copy : PixelOp::Xor;
        if (!sameArea && src->asideParts.count == 0) {
            DrawPieces(*dst, area, op, 0, sp, static_cast<std::size_t>(src->width));
            return TRUE;
        }
        const RECT from{static_cast<LONG>(sx), static_cast<LONG>(sy),
                        static_cast<LONG>(sx + static_cast<long long>(width)),
                        static_cast<LONG>(sy + static_cast<long long>(rows))};
        const std::vector<std::uint32_t> copy = ReadOut(*src, from);
        DrawPieces(*dst, area, op, 0, copy.data(), width);
        return TRUE;
    }
    MarkDirty(*dst, area);
    if (!sameArea) {
        if (rop == SRCCOPY) {
            rows::Copy(to, from, width, rows);
        } else {
            rows::Xor(to, from, width, rows);
        }
        return TRUE;
    }
    Span span{
        dp,    sp,  static_cast<std::size_t>(dst->width), static_cast<std::size_t>(src->width),
        width, rows};
    const bool overlapDown = dy > sy;
    if (rop == SRCCOPY) {
        MoveRows(span, overlapDown);
    } else {
        XorInPlace(span, overlapDown || (dy == sy && dx > sx));
    }
    return TRUE;
}

// Called by tests and tools; the game itself only copies rectangles.
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Settle();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const long long ax = static_cast<long long>(x) + dc->origin.x;
    const long long ay = static_cast<long long>(y) + dc->origin.y;
    if (ax < dc->clip.left || ax >= dc->clip.right || ay < dc->clip.top || ay >= dc->clip.bottom) {
        return CLR_INVALID;
    }
    const std::uint32_t pixel = ColorToPixel(color);
    std::uint32_t* at = PixelAddress(*dc, ax, ay);
    *at = pixel;
    MarkPiece(*dc, Piece{at, 1,
                         RECT{static_cast<LONG>(ax), static_cast<LONG>(ay),
                              static_cast<LONG>(ax + 1), static_cast<LONG>(ay + 1)},
                         at != dc->pixels + static_cast<std::size_t>(ay) * dc->width +
                                   static_cast<std::size_t>(ax)});
    return PixelToColor(pixel);
}

// Called by tests and tools to look at single pixels.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    Settle();
    const Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const long long ax = static_cast<long long>(x) + dc->origin.x;
    const long long ay = static_cast<long long>(y) + dc->origin.y;
    if (ax < dc->clip.left || ax >= dc->clip.right || ay < dc->clip.top || ay >= dc->clip.bottom) {
        return CLR_INVALID;
    }
    return PixelToColor(*PixelAddress(*dc, ax, ay));
}

} // extern "C"
