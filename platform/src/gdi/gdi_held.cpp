// gdi_held.cpp: the drawing held back onto one bitmap (gdi_held.h). A copy or a fill that the
// opaque copies after it cover is not written there: a fall frame's white square under the gems
// falling into its cell, a full repaint's white under its 64 squares. Nothing reads a held
// drawing's destination, or writes a held copy's source, before it is written: every other
// drawing call settles first.
#include "gdi/gdi_held.h"

#include <algorithm>

#include "gdi/gdi_objects.h"
#include "gdi/gdi_rows.h"

namespace vantrel::gdi {
namespace {

struct HeldCopy {
    std::uint32_t* dst;
    std::size_t dstStride;
    const std::uint32_t* src;
    std::size_t srcStride;
    RECT rect; // destination area coordinates
};

// A fill and what the copies held or written after it cover of it: rectangles inside it, joined
// where two make one, so a board of squares stays a rectangle or two.
struct HeldFill {
    static constexpr std::size_t kCovers = 16;
    bool active = false;
    std::uint32_t* pixels = nullptr; // the bitmap's first pixel
    std::size_t stride = 0;
    RECT rect{0, 0, 0, 0};
    std::uint32_t pixel = 0;
    RECT covers[kCovers] = {};
    std::size_t coverCount = 0;
};

// The copies in a ring, the oldest at `first`.
struct Held {
    static constexpr std::size_t kCopies = 4; // a power of two
    const Bitmap* bitmap = nullptr;           // the destination of everything held
    HeldCopy copies[kCopies];
    std::size_t first = 0;
    std::size_t count = 0;
    HeldFill fill;
    const HeldCopy& Copy(std::size_t k) const { return copies[(first + k) & (kCopies - 1)]; }
};

Held& TheHeld() {
    static Held held;
    return held;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Whether the copies held after the oldest, any of which meet it but not all spanning its width,
// cover it: each cuts what is left of it into pieces (a few at most; too many counts as not
// covered).
[[gnu::noinline]] bool CutAway(const Held& h, const RECT& r) {
    constexpr std::size_t kPieces = 16;
    RECT pieces[kPieces];
    pieces[0] = r;
    std::size_t n = 1;
    for (std::size_t j = 1; j < h.count && n > 0; ++j) {
        RECT left[kPieces];
        std::size_t m = 0;
        const RECT& cut = h.Copy(j).rect;
        for (std::size_t k = 0; k < n; ++k) {
            const RECT& p = pieces[k];
            const RECT in = Intersect(p, cut);
            const RECT rest[] = {
                IsEmpty(in) ? p : RECT{p.left, p.top, p.right, in.top},
                RECT{p.left, in.bottom, p.right, IsEmpty(in) ? in.bottom : p.bottom},
                RECT{p.left, in.top, in.left, in.bottom},
                RECT{in.right, in.top, p.right, in.bottom}};
            for (const RECT& part : rest) {
                if (IsEmpty(part)) {
                    continue;
                }
                if (m == kPieces) {
                    return false;
                }
                left[m++] = part;
            }
        }
        std::copy(left, left + m, pieces);
        n = m;
    }
    return n == 0;
}

// Whether the copies held after the oldest cover its rectangle whole. Those that span its whole
// width cover bands of its rows, which is quick to add up; any others go to CutAway.
bool CoveredLater(const Held& h) {
    const RECT& r = h.Copy(0).rect;
    LONG tops[Held::kCopies];
    LONG bottoms[Held::kCopies];
    std::size_t bands = 0;
    bool onlyBands = true;
    for (std::size_t j = 1; j < h.count; ++j) {
        const RECT& c = h.Copy(j).rect;
        if (c.left >= r.right || c.right <= r.left || c.top >= r.bottom || c.bottom <= r.top) {
            continue;
        }
        onlyBands = onlyBands && c.left <= r.left && c.right >= r.right;
        const LONG top = std::max(r.top, c.top);
        std::size_t k = bands++;
        for (; k > 0 && tops[k - 1] > top; --k) {
            tops[k] = tops[k - 1];
            bottoms[k] = bottoms[k - 1];
        }
        tops[k] = top;
        bottoms[k] = std::min(r.bottom, c.bottom);
    }
    if (bands == 0) {
        return false;
    }
    if (!onlyBands) {
        return CutAway(h, r);
    }
    LONG y = r.top;
    for (std::size_t k = 0; k < bands && tops[k] <= y; ++k) {
        y = std::max(y, bottoms[k]);
    }
    return y >= r.bottom;
}

// Writes the oldest held copy, unless those after it cover it, and lets it go.
void RetireOldest(Held& h) {
    if (!CoveredLater(h)) {
        const HeldCopy& c = h.Copy(0);
        rows::Copy(rows::Block{c.dst, c.dstStride}, rows::ConstBlock{c.src, c.srcStride},
                   static_cast<std::size_t>(c.rect.right - c.rect.left),
                   static_cast<std::size_t>(c.rect.bottom - c.rect.top));
    }
    h.first = (h.first + 1) & (Held::kCopies - 1);
    --h.count;
}

void FillBlock(const HeldFill& f, LONG left, LONG top, LONG right, LONG bottom) {
    rows::Fill(rows::Block{f.pixels + static_cast<std::size_t>(top) * f.stride +
                               static_cast<std::size_t>(left),
                           f.stride},
               static_cast<std::size_t>(right - left), static_cast<std::size_t>(bottom - top),
               f.pixel);
}

// Writes the fill within `part` where no cover lies, band of rows by band of rows: the covers'
// tops and bottoms cut the part into bands that each cover spans whole or misses, and in each
// band the gaps between the covers it meets are filled.
void WriteFill(const HeldFill& f, const RECT& part) {
    const RECT r = Intersect(part, f.rect);
    if (IsEmpty(r)) {
        return;
    }
    LONG edges[2 * HeldFill::kCovers + 2];
    std::size_t n = 0;
    edges[n++] = r.top;
    edges[n++] = r.bottom;
    for (std::size_t i = 0; i < f.coverCount; ++i) {
        const RECT& c = f.covers[i];
        if (IsEmpty(Intersect(c, r))) {
            continue;
        }
        for (const LONG y : {c.top, c.bottom}) {
            if (y > r.top && y < r.bottom) {
                edges[n++] = y;
            }
        }
    }
    std::sort(edges, edges + n);
    n = static_cast<std::size_t>(std::unique(edges, edges + n) - edges);
    for (std::size_t b = 0; b + 1 < n; ++b) {
        const LONG top = edges[b];
        const LONG bottom = edges[b + 1];
        LONG lefts[HeldFill::kCovers];
        LONG rights[HeldFill::kCovers];
        std::size_t met = 0;
        for (std::size_t i = 0; i < f.coverCount; ++i) {
            const RECT& c = f.covers[i];
            if (c.top > top || c.bottom < bottom || c.right <= r.left || c.left >= r.right) {
                continue;
            }
            std::size_t k = met++;
            for (; k > 0 && lefts[k - 1] > c.left; --k) {
                lefts[k] = lefts[k - 1];
                rights[k] = rights[k - 1];
            }
            lefts[k] = c.left;
            rights[k] = c.right;
        }
        LONG x = r.left;
        for (std::size_t k = 0; k < met; ++k) {
            if (lefts[k] > x) {
                FillBlock(f, x, top, std::min(lefts[k], r.right), bottom);
            }
            x = std::max(x, rights[k]);
        }
        if (x < r.right) {
            FillBlock(f, x, top, r.right, bottom);
        }
    }
}

// Whether two rectangles make one: side by side with the same rows, or one above the other with
// the same columns, touching or overlapping.
bool Join(const RECT& a, const RECT& b) {
    return (a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right) ||
           (a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom);
}

// Notes that `r` (area coordinates) of the held fill is written by something after it. When the
// covers would grow past their room, the fill is written now where they leave it showing, and
// held no more: what comes after it is written over it in turn.
void AddCover(HeldFill& f, RECT r) {
    r = Intersect(r, f.rect);
    if (IsEmpty(r)) {
        return;
    }
    for (std::size_t i = 0; i < f.coverCount;) {
        const RECT& c = f.covers[i];
        if (Contains(c, r)) {
            return;
        }
        if (Contains(r, c) || Join(r, c)) {
            r = Union(r, c);
            f.covers[i] = f.covers[--f.coverCount];
            i = 0; // the grown rectangle may now join one already passed
            continue;
        }
        ++i;
    }
    if (f.coverCount == HeldFill::kCovers) {
        WriteFill(f, f.rect);
        f.active = false;
        return;
    }
    f.covers[f.coverCount++] = r;
}

void WriteCopies(Held& h) {
    while (h.count != 0) {
        RetireOldest(h);
    }
}

} // namespace

void HoldCopy(Dc& dst, const RECT& area, const std::uint32_t* src, std::size_t srcStride) {
    Held& h = TheHeld();
    if (h.bitmap != dst.bitmap) {
        Settle(); // drawing held onto another bitmap, maybe this copy's source
    }
    if (h.count == Held::kCopies) {
        RetireOldest(h);
    }
    h.bitmap = dst.bitmap;
    h.copies[(h.first + h.count++) & (Held::kCopies - 1)] =
        HeldCopy{dst.pixels + static_cast<std::size_t>(area.top) * dst.width +
                     static_cast<std::size_t>(area.left),
                 static_cast<std::size_t>(dst.width), src, srcStride, area};
    if (h.fill.active) {
        AddCover(h.fill, area);
    }
    // Marked as MarkDirty marks it, the usual case (a part it touches first) without a call.
    dst.drew = true;
    dst.dirty = Union(dst.dirty, area);
    Bitmap& b = *dst.bitmap;
    RECT& d = b.drawn[0];
    if (b.drawnParts != 0 && area.left <= d.right && d.left <= area.right && area.top <= d.bottom &&
        d.top <= area.bottom) {
        d = RECT{std::min(d.left, area.left), std::min(d.top, area.top),
                 std::max(d.right, area.right), std::max(d.bottom, area.bottom)};
    } else {
        b.AddDrawn(area);
    }
}

// A memory context has no origin and draws on its whole bitmap, so the cut is to both bitmaps
// alone.
bool HoldBitmapCopy(Dc& dst, const Dc& src, long long x, long long y, long long cx, long long cy,
                    long long x1, long long y1) {
    if (dst.target || src.target || dst.bitmap == nullptr || src.bitmap == nullptr ||
        dst.pixels == src.pixels || dst.origin.x != 0 || dst.origin.y != 0 || src.origin.x != 0 ||
        src.origin.y != 0) {
        return false;
    }
    const long long left = std::max({0LL, -x, -x1});
    const long long top = std::max({0LL, -y, -y1});
    const long long right = std::min({cx, dst.clip.right - x, src.clip.right - x1});
    const long long bottom = std::min({cy, dst.clip.bottom - y, src.clip.bottom - y1});
    if (right <= left || bottom <= top) {
        return true; // nothing of it lands on both bitmaps
    }
    const RECT area{static_cast<LONG>(x + left), static_cast<LONG>(y + top),
                    static_cast<LONG>(x + right), static_cast<LONG>(y + bottom)};
    HoldCopy(dst, area,
             src.pixels + static_cast<std::size_t>(y1 + top) * static_cast<std::size_t>(src.width) +
                 static_cast<std::size_t>(x1 + left),
             static_cast<std::size_t>(src.width));
    return true;
}

void FillHeld(Dc& dc, const RECT& rect, std::uint32_t pixel) {
    const RECT area = ClipToArea(dc, rect);
    if (IsEmpty(area)) {
        return;
    }
    Settle();
    if (dc.target || dc.bitmap == nullptr) {
        FillArea(dc, area, pixel);
        return;
    }
    Held& h = TheHeld();
    h.bitmap = dc.bitmap;
    h.fill.active = true;
    h.fill.pixels = dc.pixels;
    h.fill.stride = static_cast<std::size_t>(dc.width);
    h.fill.rect = area;
    h.fill.pixel = pixel;
    h.fill.coverCount = 0;
    MarkDirty(dc, area);
}

void Settle() {
    Held& h = TheHeld();
    WriteCopies(h);
    if (h.fill.active) {
        WriteFill(h.fill, h.fill.rect);
        h.fill.active = false;
    }
    h.bitmap = nullptr;
}

void SettleWithin(const Dc& dc, const RECT& area) {
    Held& h = TheHeld();
    if (!h.fill.active || h.bitmap != dc.bitmap) {
        Settle();
        return;
    }
    WriteCopies(h);
    const RECT part = Intersect(area, h.fill.rect);
    if (IsEmpty(part)) {
        return;
    }
    WriteFill(h.fill, part);
    AddCover(h.fill, part); // written now; what is drawn there next is not filled over
}

} // namespace vantrel::gdi
