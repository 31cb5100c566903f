// gdi_dc.cpp: making, selecting into and freeing contexts and drawing objects, the window
// system's target contexts, and the read-outs for resources, hosts and tests.
#include <windows.h>

#include <cstring>
#include <memory>

#include "gdi/gdi_held.h"
#include "gdi/gdi_internal.h"
#include "gdi/gdi_objects.h"
#include "vantrel/gdi.h"

namespace vantrel::gdi {
namespace {

// Big enough for any screen we show, small enough that a junk size cannot exhaust memory.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

HBITMAP AddBitmap(int width, int height, const std::uint32_t* pixels) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels != nullptr) {
        b->pixels.assign(pixels, pixels + n);
    } else {
        b->pixels.assign(n, 0);
    }
    return MakeHandle<HBITMAP>(Objects().bitmaps.Add(std::move(b)));
}

// Points a memory context at a bitmap's pixels.
void AttachBitmap(Dc& dc, Bitmap* b, std::uintptr_t handle, std::uintptr_t dcHandle) {
    dc.bitmap = b;
    dc.bitmapHandle = handle;
    dc.pixels = b->pixels.data();
    dc.width = b->width;
    dc.height = b->height;
    dc.clip = RECT{0, 0, b->width, b->height};
    dc.dirty = RECT{0, 0, 0, 0};
    if (!b->stock) {
        b->selectedInto = dcHandle;
    }
}

void SetDefaults(Dc& dc) {
    Tables& t = Objects();
    dc.penHandle = t.stock[BLACK_PEN];
    dc.pen = t.pens.Find(dc.penHandle);
    dc.brushHandle = t.stock[WHITE_BRUSH];
    dc.brush = t.brushes.Find(dc.brushHandle);
    dc.fontHandle = t.stock[SYSTEM_FONT];
    ++dc.pen->selections;
    ++dc.brush->selections;
    ++t.fonts.Find(dc.fontHandle)->selections;
}

// Gives back everything a context holds, before the context itself goes.
void ReleaseSelections(Dc& dc) {
    Tables& t = Objects();
    if (dc.bitmap != nullptr && !dc.bitmap->stock) {
        dc.bitmap->selectedInto = 0;
    }
    --dc.pen->selections;
    --dc.brush->selections;
    if (Font* f = t.fonts.Find(dc.fontHandle)) {
        --f->selections;
    }
}

} // namespace

HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels) {
    if (pixels == nullptr) {
        return nullptr;
    }
    return AddBitmap(width, height, pixels);
}

HDC CreateTargetDC(std::uint32_t* pixels, int width, int height, POINT origin, RECT clip) {
    // The origin may lie outside the area, but context coordinates must stay within int range.
    constexpr LONG kLimit = 1 << 24;
    if (pixels == nullptr || !SizeAllowed(width, height) || origin.x < -kLimit ||
        origin.x > kLimit || origin.y < -kLimit || origin.y > kLimit) {
        return nullptr;
    }
    auto dc = std::make_unique<Dc>();
    dc->target = true;
    dc->pixels = pixels;
    dc->width = width;
    dc->height = height;
    dc->origin = origin;
    dc->clip = Intersect(clip, RECT{0, 0, width, height});
    SetDefaults(*dc);
    return MakeHandle<HDC>(Objects().dcs.Add(std::move(dc)));
}

bool RetargetDC(HDC h, std::uint32_t* pixels, int width, int height) {
    Dc* dc = FindDc(h);
    if (dc == nullptr || !dc->target || pixels == nullptr || !SizeAllowed(width, height)) {
        return false;
    }
    dc->pixels = pixels;
    dc->width = width;
    dc->height = height;
    dc->clip = Intersect(dc->clip, RECT{0, 0, width, height});
    dc->aside = nullptr;
    dc->asideStride = 0;
    dc->asideParts = AsideParts{};
    return true;
}

VANTREL_COMPACT bool KeepAside(HDC h, std::uint32_t* pixels, int stride, const AsideParts& parts) {
    Dc* dc = FindDc(h);
    if (dc == nullptr || !dc->target || parts.count > AsideParts::kMax ||
        (parts.count != 0 && (pixels == nullptr || stride <= 0))) {
        return false;
    }
    // Every part is cut to the area, so no drawing reaches past it.
    dc->asideParts = parts;
    for (RECT& part : dc->asideParts.parts) {
        part = Intersect(part, RECT{0, 0, dc->width, dc->height});
    }
    dc->aside = parts.count != 0 ? pixels : nullptr;
    dc->asideStride = static_cast<std::size_t>(stride);
    return true;
}

bool DeleteTargetDC(HDC h) {
    Dc* dc = FindDc(h);
    if (dc == nullptr || !dc->target) {
        return false;
    }
    ReleaseSelections(*dc);
    return Objects().dcs.Remove(HandleValue(h));
}

RECT TakeDirtyRect(HDC h, bool* drew) {
    Dc* dc = FindDc(h);
    if (drew != nullptr) {
        *drew = dc != nullptr && dc->drew;
    }
    if (dc == nullptr) {
        return RECT{0, 0, 0, 0};
    }
    RECT r = dc->dirty;
    dc->dirty = RECT{0, 0, 0, 0};
    dc->drew = false;
    return r;
}

void ForgetCopies() {
    ++Objects().targetWrites;
}

bool ReadBitmap(HBITMAP h, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    Settle();
    const Bitmap* b = Objects().bitmaps.Find(HandleValue(h));
    if (b == nullptr) {
        return false;
    }
    width = b->width;
    height = b->height;
    pixels = b->pixels;
    return true;
}

HBITMAP SelectedBitmap(HDC h) {
    const Dc* dc = FindDc(h);
    if (dc == nullptr || dc->target) {
        return nullptr;
    }
    return MakeHandle<HBITMAP>(dc->bitmapHandle);
}

} // namespace vantrel::gdi

namespace vantrel {

bool ReadDcPixels(HDC dc, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    return gdi::ReadBitmap(gdi::SelectedBitmap(dc), width, height, pixels);
}

} // namespace vantrel

using namespace vantrel;
using namespace vantrel::gdi;

extern "C" {

// Called at window creation for the back buffer and the tile strip surfaces.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // Null means "compatible with the screen", as on Windows; any other value must be live.
    if (hdc != nullptr && FindDc(hdc) == nullptr) {
        return nullptr;
    }
    Tables& t = Objects();
    auto dc = std::make_unique<Dc>();
    SetDefaults(*dc);
    Dc* raw = dc.get();
    std::uintptr_t handle = t.dcs.Add(std::move(dc));
    if (handle == 0) {
        return nullptr;
    }
    AttachBitmap(*raw, t.bitmaps.Find(t.stockBitmap), t.stockBitmap, handle);
    return MakeHandle<HDC>(handle);
}

// Called at window creation for the back buffer's bitmap.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (hdc != nullptr && FindDc(hdc) == nullptr) {
        return nullptr;
    }
    // Every surface here is 32-bit, so a bitmap compatible with any context is too (Windows
    // would give a one-bit bitmap for a fresh memory context; nothing here wants that).
    return AddBitmap(cx, cy, nullptr);
}

// Called at creation and teardown for the bitmaps, and by the full repaint for pen and brush.
// Pens, brushes and fonts change no pixel, so only a bitmap's selection writes what is held.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    const std::uintptr_t dcHandle = HandleValue(hdc);
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return nullptr;
    }
    Tables& t = Objects();
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(h);
    switch (HandleKindOf(v)) {
    case HandleKind::Bitmap: {
        Settle();
        Bitmap* b = t.bitmaps.Find(v);
        if (b == nullptr || dc->target) {
            return nullptr;
        }
        if (v == dc->bitmapHandle) {
            return h;
        }
        // A bitmap lives in one context at a time; the shared stock one may sit in many.
        if (!b->stock && b->selectedInto != 0) {
            return nullptr;
        }
        const std::uintptr_t old = dc->bitmapHandle;
        if (!dc->bitmap->stock) {
            dc->bitmap->selectedInto = 0;
        }
        AttachBitmap(*dc, b, v, dcHandle);
        return reinterpret_cast<HGDIOBJ>(old);
    }
    case HandleKind::Pen: {
        Pen* p = t.pens.Find(v);
        if (p == nullptr) {
            return nullptr;
        }
        const std::uintptr_t old = dc->penHandle;
        --dc->pen->selections;
        ++p->selections;
        dc->pen = p;
        dc->penHandle = v;
        return reinterpret_cast<HGDIOBJ>(old);
    }
    case HandleKind::Brush: {
        Brush* b = t.brushes.Find(v);
        if (b == nullptr) {
            return nullptr;
        }
        const std::uintptr_t old = dc->brushHandle;
        --dc->brush->selections;
        ++b->selections;
        dc->brush = b;
        dc->brushHandle = v;
        return reinterpret_cast<HGDIOBJ>(old);
    }
    case HandleKind::Font: {
        Font* f = t.fonts.Find(v);
        if (f == nullptr) {
            return nullptr;
        }
        const std::uintptr_t old = dc->fontHandle;
        if (Font* of = t.fonts.Find(old)) {
            --of->selections;
        }
        ++f->selections;
        dc->fontHandle = v;
        return reinterpret_cast<HGDIOBJ>(old);
    }
    default:
        return nullptr;
    }
}

// Called at teardown, after the context has been given back its replaced bitmap.
BOOL WINAPI DeleteDC(HDC hdc) {
    Settle();
    Dc* dc = FindDc(hdc);
    // Target contexts belong to the window system and go back through ReleaseDC/EndPaint.
    if (dc == nullptr || dc->target) {
        return FALSE;
    }
    ReleaseSelections(*dc);
    return Objects().dcs.Remove(HandleValue(hdc)) ? TRUE : FALSE;
}

// Called by the full repaint for its pen and brush, and at teardown for the bitmaps.
BOOL WINAPI DeleteObject(HGDIOBJ h) {
    Tables& t = Objects();
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(h);
    // As on the handheld: an object still selected into a context is not deleted (FALSE);
    // deleting a stock object is harmless and succeeds without doing anything.
    switch (HandleKindOf(v)) {
    case HandleKind::Bitmap: {
        Settle(); // a held drawing may write onto it or read from it
        Bitmap* b = t.bitmaps.Find(v);
        if (b == nullptr) {
            return FALSE;
        }
        if (b->stock) {
            return TRUE;
        }
        if (b->selectedInto != 0) {
            return FALSE;
        }
        return t.bitmaps.Remove(v) ? TRUE : FALSE;
    }
    case HandleKind::Pen: {
        Pen* p = t.pens.Find(v);
        if (p == nullptr) {
            return FALSE;
        }
        if (p->stock) {
            return TRUE;
        }
        if (p->selections != 0) {
            return FALSE;
        }
        return t.pens.Remove(v) ? TRUE : FALSE;
    }
    case HandleKind::Brush: {
        Brush* b = t.brushes.Find(v);
        if (b == nullptr) {
            return FALSE;
        }
        if (b->stock) {
            return TRUE;
        }
        if (b->selections != 0) {
            return FALSE;
        }
        return t.brushes.Remove(v) ? TRUE : FALSE;
    }
    case HandleKind::Font: {
        Font* f = t.fonts.Find(v);
        if (f == nullptr) {
            return FALSE;
        }
        return f->stock ? TRUE : FALSE; // no font but the stock one is ever made
    }
    default:
        return FALSE;
    }
}

// Called at class registration for the white background brush.
HGDIOBJ WINAPI GetStockObject(int i) {
    if (i < 0 || i > SYSTEM_FONT) {
        return nullptr;
    }
    return reinterpret_cast<HGDIOBJ>(Objects().stock[i]);
}

// Called by the full repaint, once per call.
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle != PS_SOLID && iStyle != PS_NULL) {
        return nullptr;
    }
    auto p = std::make_unique<Pen>();
    p->style = iStyle;
    // Widths 0 and 1 both mean one pixel, as on Windows; a junk width is held to a sane band.
    p->width = cWidth < 1 ? 1 : (cWidth > 256 ? 256 : cWidth);
    p->pixel = ColorToPixel(color);
    return MakeHandle<HPEN>(Objects().pens.Add(std::move(p)));
}

// Called by the full repaint, once per call.
HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->pixel = ColorToPixel(color);
    return MakeHandle<HBRUSH>(Objects().brushes.Add(std::move(b)));
}

} // extern "C"
