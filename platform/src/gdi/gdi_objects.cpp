// gdi_objects.cpp: the drawing tables, the stock objects (made once, never freed), the live
// count for tests, and the clipped fill every painting call shares.
#include "gdi/gdi_objects.h"
#include "gdi/gdi_rows.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "vantrel/gdi.h"

namespace vantrel::gdi {
namespace {

// Works on the table set passed in instead of calling Objects(), because it runs inside the
// initialiser of that function's static, which must not be entered again.
void MakeStock(Tables& t) {
    auto brush = [&](int index, bool hollow, std::uint32_t pixel) {
        auto b = std::make_unique<Brush>();
        b->hollow = hollow;
        b->pixel = pixel;
        b->stock = true;
        t.stock[index] = t.brushes.Add(std::move(b));
        // Each stock object adds one here, so that LiveGdiObjects can subtract them all from the
        // tables' totals.
        ++t.stockCount;
    };
    brush(WHITE_BRUSH, false, 0xFFFFFF);
    brush(LTGRAY_BRUSH, false, 0xC0C0C0);
    brush(GRAY_BRUSH, false, 0x808080);
    brush(DKGRAY_BRUSH, false, 0x404040);
    brush(BLACK_BRUSH, false, 0x000000);
    brush(NULL_BRUSH, true, 0);

    auto pen = [&](int index, int style, std::uint32_t pixel) {
        auto p = std::make_unique<Pen>();
        p->style = style;
        p->pixel = pixel;
        p->stock = true;
        t.stock[index] = t.pens.Add(std::move(p));
        ++t.stockCount;
    };
    pen(WHITE_PEN, PS_SOLID, 0xFFFFFF);
    pen(BLACK_PEN, PS_SOLID, 0x000000);
    pen(NULL_PEN, PS_NULL, 0);

    auto font = std::make_unique<Font>();
    font->stock = true;
    t.stock[SYSTEM_FONT] = t.fonts.Add(std::move(font));
    ++t.stockCount;

    // Every new memory context starts with this one-pixel bitmap selected, as on Windows.
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = 1;
    bitmap->height = 1;
    bitmap->pixels.assign(1, 0);
    bitmap->stock = true;
    // Kept in its own field because `stock` is indexed by GetStockObject index.
    t.stockBitmap = t.bitmaps.Add(std::move(bitmap));
    ++t.stockCount;
}

} // namespace

Tables& Objects() {
    static Tables* tables = [] {
        auto* t = new Tables; // lives for the whole process, so stock handles never go stale
        MakeStock(*t);
        return t;
    }();
    return *tables;
}

namespace {
// One side is widened before the multiplication, so the product is computed in 64 bits.
long long AreaOf(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}
} // namespace

// Joins the rectangle to a part it touches, else adds it, else joins it to the part that grows
// least by it.
void Bitmap::AddDrawn(const RECT& r) {
    std::size_t best = 0;
    // -1 means no part has been measured yet. Growth itself is not negative, since the union
    // contains the part: a 10 x 10 part joined with an equal one 10 pixels to its right becomes 30
    // x 10, a growth of 200.
    long long growth = -1;
    for (std::size_t i = 0; i < drawnParts; ++i) {
        RECT& d = drawn[i];
        // The comparisons include equality, so rectangles that share only an edge or a corner join
        // too. The grown part is not checked against the others, so parts may come to overlap.
        if (r.left <= d.right && d.left <= r.right && r.top <= d.bottom && d.top <= r.bottom) {
            d = RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
                     std::max(d.bottom, r.bottom)};
            return;
        }
        const long long g = AreaOf(Union(d, r)) - AreaOf(d);
        if (growth < 0 || g < growth) {
            growth = g;
            best = i;
        }
    }
    if (drawnParts < kDrawnParts) {
        drawn[drawnParts++] = r;
    } else {
        // Reached only with every slot taken, so the loop has set `best` to a real part. The union
        // may take in pixels nobody drew, but it loses none that were.
        drawn[best] = Union(drawn[best], r);
    }
}

void MarkDirty(Dc& dc, const RECT& r) {
    dc.drew = true;
    if (dc.target) {
        ++Objects().targetWrites;
    } else if (dc.bitmap != nullptr) {
        dc.bitmap->AddDrawn(r);
    }
    dc.dirty = Union(dc.dirty, r);
}

RECT ClipToArea(const Dc& dc, const RECT& rect, const RECT& limit) {
    return ClipToArea(dc, Intersect(rect, limit));
}

RECT ClipToArea(const Dc& dc, const RECT& rect) {
    // The cut happens in context coordinates and the origin is added afterwards. With origin (100,
    // 50) and clip {100, 50, 300, 250} the bounds are {0, 0, 200, 200}, so {-10, 20, 50, 40} is
    // cut to {0, 20, 50, 40} and returned as {100, 70, 150, 90}.
    const RECT r = Intersect(rect, DcBounds(dc));
    if (IsEmpty(r)) {
        return RECT{0, 0, 0, 0};
    }
    return RECT{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x,
                r.bottom + dc.origin.y};
}

void FillArea(Dc& dc, const RECT& area, std::uint32_t pixel) {
    // A single block fill would write the area's own pixels even where a part is kept aside.
    // DrawPieces sends each piece to its own block and marks it, hence the return before
    // MarkDirty.
    if (dc.asideParts.count != 0) {
        DrawPieces(dc, area, PixelOp::Fill, pixel, nullptr, 0);
        return;
    }
    rows::Fill(rows::Block{dc.pixels + static_cast<std::size_t>(area.top) * dc.width + area.left,
                           static_cast<std::size_t>(dc.width)},
               static_cast<std::size_t>(area.right - area.left),
               static_cast<std::size_t>(area.bottom - area.top), pixel);
    MarkDirty(dc, area);
}

void FillClipped(Dc& dc, RECT rect, const RECT& limit, std::uint32_t pixel) {
    const RECT area = ClipToArea(dc, rect, limit);
    if (!IsEmpty(area)) {
        FillArea(dc, area, pixel);
    }
}

VANTREL_COMPACT void MarkPiece(Dc& dc, const Piece& piece) {
    if (!piece.aside) {
        MarkDirty(dc, piece.rect);
        return;
    }
    // The area did not change here, so `dirty` stays as it is, but the drawing still counts as a
    // write to the target.
    dc.drew = true;
    ++Objects().targetWrites;
}

namespace {
// Both blocks use the same coordinates, so only the base pointer and the stride differ.
Piece PieceOf(const Dc& dc, const RECT& r, bool aside) {
    return aside ? Piece{dc.aside + static_cast<std::size_t>(r.top) * dc.asideStride +
                             static_cast<std::size_t>(r.left),
                         dc.asideStride, r, true}
                 : Piece{dc.pixels +
                             static_cast<std::size_t>(r.top) * static_cast<std::size_t>(dc.width) +
                             static_cast<std::size_t>(r.left),
                         static_cast<std::size_t>(dc.width), r, false};
}
} // namespace

// Finds how far down the same set of parts applies. For r_ {0, 0, 100, 100} and one part {20, 30,
// 60, 70}, the bands are rows 0 to 30, 30 to 70 and 70 to 100. Each limit applied lies below y_,
// so a band is never empty and Next keeps moving down.
void AsidePieces::StartBand() {
    // The band of rows from y_ on that meets the same parts, those parts left to right.
    bottom_ = r_.bottom;
    count_ = 0;
    for (std::size_t i = 0; i < dc_.asideParts.count; ++i) {
        const RECT& a = dc_.asideParts.parts[i];
        if (a.right <= r_.left || a.left >= r_.right || a.bottom <= y_) {
            continue;
        }
        if (a.top > y_) {
            // A part that begins lower is not met yet, but the band must stop where it starts.
            bottom_ = std::min(bottom_, a.top);
            continue;
        }
        bottom_ = std::min(bottom_, a.bottom);
        std::size_t k = count_++;
        // Insertion by left edge; Next relies on this order to sweep x_ across the band once.
        for (; k > 0 && met_[k - 1]->left > a.left; --k) {
            met_[k] = met_[k - 1];
        }
        met_[k] = &a;
    }
    x_ = r_.left;
    at_ = 0;
    inBand_ = true;
}

// Each call resumes from y_, x_ and at_ and yields one non-empty piece. `met_` points into the
// context's own parts, so those must not change during the walk.
VANTREL_COMPACT bool AsidePieces::Next(Piece& piece) {
    for (;;) {
        if (!inBand_) {
            if (y_ >= r_.bottom) {
                return false;
            }
            StartBand();
        }
        if (at_ < count_) {
            // Before the next part, what lies in the area itself; then the part, where it
            // reaches past what earlier parts took.
            const LONG from = std::max(met_[at_]->left, x_);
            const LONG to = std::min(met_[at_]->right, r_.right);
            // at_ is not advanced here: the next call comes back to the same part, finds `from`
            // equal to x_, and yields the part itself.
            if (from > x_) {
                piece = PieceOf(dc_, RECT{x_, y_, from, bottom_}, false);
                x_ = from;
                return true;
            }
            ++at_;
            // Fails for a part that earlier ones already took whole. With parts spanning 0 to 50
            // and 30 to 80, the second yields only 50 to 80, so no pixel is handed out twice,
            // which would undo an exclusive-or.
            if (to > from) {
                piece = PieceOf(dc_, RECT{from, y_, to, bottom_}, true);
                x_ = to;
                return true;
            }
            continue;
        }
        // The band is closed before its last piece is returned, so the next call starts a new one
        // at y_. bottom_ still holds this band's end for that piece.
        inBand_ = false;
        const LONG top = y_;
        y_ = bottom_;
        if (x_ < r_.right) {
            piece = PieceOf(dc_, RECT{x_, top, r_.right, bottom_}, false);
            return true;
        }
    }
}

VANTREL_COMPACT void DrawPieces(Dc& dst, const RECT& area, PixelOp op, std::uint32_t pixel,
                                const std::uint32_t* src, std::size_t srcStride) {
    ForEachPiece(dst, area, [&](const Piece& d) {
        const std::size_t w = static_cast<std::size_t>(d.rect.right - d.rect.left);
        const std::size_t h = static_cast<std::size_t>(d.rect.bottom - d.rect.top);
        const rows::Block to{d.first, d.stride};
        // Handled before any source arithmetic, since FillArea passes a null `src`.
        if (op == PixelOp::Fill) {
            rows::Fill(to, w, h, pixel);
            MarkPiece(dst, d);
            return;
        }
        // The source block starts at the area's corner, not the piece's. For an area at (10, 20),
        // a piece at (14, 23) and a source stride of 64, the offset is 3 * 64 + 4 = 196 pixels.
        const rows::ConstBlock from{
            src + static_cast<std::size_t>(d.rect.top - area.top) * srcStride +
                static_cast<std::size_t>(d.rect.left - area.left),
            srcStride};
        if (op == PixelOp::Copy) {
            rows::Copy(to, from, w, h);
        } else {
            rows::Xor(to, from, w, h);
        }
        MarkPiece(dst, d);
    });
}

VANTREL_COMPACT std::uint32_t* PixelAddress(const Dc& dc, long long x, long long y) {
    // Parts may overlap, but they share one block and one coordinate system, so the first match
    // gives the same address as any other would.
    for (std::size_t i = 0; i < dc.asideParts.count; ++i) {
        const RECT& a = dc.asideParts.parts[i];
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) {
            return dc.aside + static_cast<std::size_t>(y) * dc.asideStride +
                   static_cast<std::size_t>(x);
        }
    }
    return dc.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(dc.width) +
           static_cast<std::size_t>(x);
}

} // namespace vantrel::gdi

namespace vantrel {

std::size_t LiveGdiObjects() {
    // Objects() makes the stock objects if nothing has yet, so their handles and stockCount are
    // both in place before the subtraction.
    const gdi::Tables& t = gdi::Objects();
    return t.dcs.Live() + t.bitmaps.Live() + t.pens.Live() + t.brushes.Live() + t.fonts.Live() -
           t.stockCount;
}

} // namespace vantrel
