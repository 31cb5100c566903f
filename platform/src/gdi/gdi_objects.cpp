// gdi_objects.cpp: the drawing tables, the stock objects (made once, never freed), the live
// count for tests, and the clipped fill every painting call shares.
#include "gdi/gdi_objects.h"

#include <algorithm>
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

void MarkDirty(Dc& dc, const RECT& r) {
    if (IsEmpty(dc.dirty)) {
        dc.dirty = r;
        return;
    }
    dc.dirty.left = std::min(dc.dirty.left, r.left);
    dc.dirty.top = std::min(dc.dirty.top, r.top);
    dc.dirty.right = std::max(dc.dirty.right, r.right);
    dc.dirty.bottom = std::max(dc.dirty.bottom, r.bottom);
}

void FillClipped(Dc& dc, RECT rect, const RECT& limit, std::uint32_t pixel) {
    RECT r = Intersect(Intersect(rect, limit), DcBounds(dc));
    if (IsEmpty(r)) {
        return;
    }
    RECT area{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x,
              r.bottom + dc.origin.y};
    const std::size_t w = static_cast<std::size_t>(area.right - area.left);
    // Fill one row, then copy it: memcpy outruns a fill loop the compiler may not vectorise.
    std::uint32_t* first = dc.pixels + static_cast<std::size_t>(area.top) * dc.width + area.left;
    std::fill(first, first + w, pixel);
    for (LONG y = area.top + 1; y < area.bottom; ++y) {
        std::uint32_t* row = dc.pixels + static_cast<std::size_t>(y) * dc.width + area.left;
        std::memcpy(row, first, w * sizeof(std::uint32_t));
    }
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
