// gdi_objects.cpp: the drawing tables, the stock objects (made once, never freed), the live
// count for tests, and the clipped fill every painting call shares.
#include "gdi/gdi_objects.h"
#include "gdi/gdi_rows.h"

#include <cstring>
#include <memory>

#include "vantrel/gdi.h"

namespace vantrel::gdi {
namespace {

void MakeStock(Tables& t) {
    auto brush = [&](int index, bool hollow, std::uint32_t pixel) {
        auto b = std::make_unique<Brush>();
        b->hollow = hollow;
        b->pixel = pixel;
        b->stock = true;
        t.stock[index] = t.brushes.Add(std::move(b));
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
long long AreaOf(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}
} // namespace

// Joins the rectangle to a part it touches, else adds it, else joins it to the part that grows
// least by it.
void Bitmap::AddDrawn(const RECT& r) {
    std::size_t best = 0;
    long long growth = -1;
    for (std::size_t i = 0; i < drawnParts; ++i) {
        const RECT& d = drawn[i];
        if (r.left <= d.right && d.left <= r.right && r.top <= d.bottom && d.top <= r.bottom) {
            drawn[i] = Union(d, r);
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

void FillClipped(Dc& dc, RECT rect, const RECT& limit, std::uint32_t pixel) {
    RECT r = Intersect(Intersect(rect, limit), DcBounds(dc));
    if (IsEmpty(r)) {
        return;
    }
    RECT area{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x,
              r.bottom + dc.origin.y};
    rows::Fill(rows::Block{dc.pixels + static_cast<std::size_t>(area.top) * dc.width + area.left,
                           static_cast<std::size_t>(dc.width)},
               static_cast<std::size_t>(area.right - area.left),
               static_cast<std::size_t>(area.bottom - area.top), pixel);
    MarkDirty(dc, area);
}

} // namespace vantrel::gdi

namespace vantrel {

std::size_t LiveGdiObjects() {
    const gdi::Tables& t = gdi::Objects();
    return t.dcs.Live() + t.bitmaps.Live() + t.pens.Live() + t.brushes.Live() + t.fonts.Live() -
           t.stockCount;
}

} // namespace vantrel
