// gdi_objects.h: the records behind drawing handles (contexts, bitmaps, pens, brushes, fonts),
// their tables and stock objects, and the checked lookups every drawing call goes through.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include <vantrel/basics.h>

#include "gdi/gdi_internal.h"
#include "handles.h"

namespace vantrel::gdi {

// Win32 COLORREF is 0x00BBGGRR; our pixels are 0x00RRGGBB.
inline std::uint32_t ColorToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF PixelToColor(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool stock = false;
    // The context it is selected into (a bitmap lives in at most one); 0 when free.
    std::uintptr_t selectedInto = 0;
    // What has been drawn on it since it was last copied onto a window's area, and that copy:
    // the next copy of the same rectangle to the same place, with nothing else drawn there in
    // between, need move only what was drawn since.
    // A few separate rectangles, so a frame's two cells and its score do not add up to the
    // whole picture between them.
    static constexpr std::size_t kDrawnParts = 4;
    RECT drawn[kDrawnParts] = {};
    std::size_t drawnParts = 0;
    void AddDrawn(const RECT& r);
    struct LastCopy {
        const std::uint32_t* area = nullptr;
        const std::uint32_t* aside = nullptr;
        std::uint64_t generation = 0;
        long long dx = 0, dy = 0, sx = 0, sy = 0;
        std::size_t width = 0, rows = 0;
        bool operator==(const LastCopy&) const = default;
    } lastCopy;
};

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    std::uint32_t pixel = 0;
    bool stock = false;
    int selections = 0;
};

struct Brush {
    bool hollow = false;
    std::uint32_t pixel = 0;
    bool stock = false;
    int selections = 0;
};

struct Font {
    bool stock = false;
    int selections = 0;
};

// A context draws onto an area of pixels: a memory context onto its selected bitmap, a target
// context onto the window system's screen. `clip` is in area coordinates and already cut to
// the area; context coordinates map to the area by adding `origin`.
struct Dc {
    bool target = false;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    RECT dirty{0, 0, 0, 0}; // what drawing changed in the area itself, in area coordinates
    bool drew = false;      // any drawing at all, even a copy that had nothing to change

    // A target context may keep parts of its area aside: rectangles of it (area coordinates)
    // whose pixels live in another block of the same coordinates, `aside`, with `asideStride`
    // pixels a row. The window system keeps a window's own pixels there where other windows
    // cover it while the rest of the window is drawn straight onto the screen. What is drawn
    // aside is not in `dirty`: the area itself did not change there.
    std::uint32_t* aside = nullptr;
    std::size_t asideStride = 0;
    AsideParts asideParts;

    Bitmap* bitmap = nullptr; // memory contexts only; never null for them
    std::uintptr_t bitmapHandle = 0;
    Pen* pen = nullptr;
    std::uintptr_t penHandle = 0;
    Brush* brush = nullptr;
    std::uintptr_t brushHandle = 0;
    std::uintptr_t fontHandle = 0;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

struct Tables {
    HandleTable<Dc> dcs{HandleKind::Dc};
    HandleTable<Bitmap> bitmaps{HandleKind::Bitmap};
    HandleTable<Pen> pens{HandleKind::Pen};
    HandleTable<Brush> brushes{HandleKind::Brush};
    HandleTable<Font> fonts{HandleKind::Font};
    // Stock handles by GetStockObject index (0 where the index names none).
    std::uintptr_t stock[SYSTEM_FONT + 1] = {};
    std::uintptr_t stockBitmap = 0;
    std::size_t stockCount = 0;
    // Counts drawing on window areas other than a bitmap's repeated copy (Bitmap::lastCopy).
    std::uint64_t targetWrites = 1;
};

// The one set of tables, with the stock objects made on first use.
Tables& Objects();

inline Dc* FindDc(HDC dc) {
    return Objects().dcs.Find(HandleValue(dc));
}

// Context bounds in the context's own coordinates (the clip moved by the origin).
inline RECT DcBounds(const Dc& dc) {
    return RECT{dc.clip.left - dc.origin.x, dc.clip.top - dc.origin.y, dc.clip.right - dc.origin.x,
                dc.clip.bottom - dc.origin.y};
}

// Widens the dirty rectangle by a rectangle in area coordinates (non-empty), and notes what a
// memory context drew on its bitmap and that a target context drew on a window's area.
void MarkDirty(Dc& dc, const RECT& areaRect);

// One block of a context's pixels: the rectangle `rect` (area coordinates) held from `first`
// on, `stride` pixels a row, in the area itself or in a part kept aside.
struct Piece {
    std::uint32_t* first;
    std::size_t stride;
    RECT rect;
    bool aside;
};

// The blocks that hold the parts of `r` (area coordinates, inside the area) of a context that
// keeps parts aside, band of rows by band of rows, left to right.
class AsidePieces {
  public:
    AsidePieces(const Dc& dc, const RECT& r) : dc_(dc), r_(r), y_(r.top) {}
    bool Next(Piece& piece);

  private:
    void StartBand();
    const Dc& dc_;
    RECT r_;
    LONG y_;          // the top of the band, or of the next one
    LONG bottom_ = 0; // the band's bottom
    LONG x_ = 0;      // how far across the band the pieces have come
    bool inBand_ = false;
    const RECT* met_[AsideParts::kMax] = {}; // the parts the band meets, left to right
    std::size_t count_ = 0;
    std::size_t at_ = 0;
};

// Hands `f` every block that holds a part of `r` (area coordinates, inside the area): one for
// a context with nothing aside.
template <class F> void ForEachPiece(const Dc& dc, const RECT& r, F&& f) {
    if (dc.asideParts.count == 0) {
        f(Piece{dc.pixels + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(dc.width) +
                    static_cast<std::size_t>(r.left),
                static_cast<std::size_t>(dc.width), r, false});
        return;
    }
    AsidePieces pieces(dc, r);
    Piece piece{};
    while (pieces.Next(piece)) {
        f(piece);
    }
}

// What a drawing does to each pixel of its rectangle.
enum class PixelOp { Fill, Copy, Xor };

// Draws `area` (destination area coordinates, inside the area) piece by piece and marks it: a
// fill with `pixel`, or a copy or exclusive-or from the block at `src` (the pixel for the area's
// top-left corner, `srcStride` pixels a row), which must not share memory with the destination.
void DrawPieces(Dc& dst, const RECT& area, PixelOp op, std::uint32_t pixel,
                const std::uint32_t* src, std::size_t srcStride);

// Where the pixel at (x, y) (area coordinates, inside the area) is held.
std::uint32_t* PixelAddress(const Dc& dc, long long x, long long y);

// Notes a piece drawn on: the dirty rectangle for one in the area, only the drawing for one
// kept aside.
void MarkPiece(Dc& dc, const Piece& piece);

// The part of `rect` (context coordinates) inside the context's clip and `limit` (also context
// coordinates), in area coordinates; empty when none.
RECT ClipToArea(const Dc& dc, const RECT& rect, const RECT& limit);
RECT ClipToArea(const Dc& dc, const RECT& rect);

// Fills `area` (area coordinates, inside the clip, non-empty) with one pixel value and marks it.
void FillArea(Dc& dc, const RECT& area, std::uint32_t pixel);

// Fills the part of `rect` (context coordinates) inside the context's clip and `limit` (also
// context coordinates) with one pixel value.
void FillClipped(Dc& dc, RECT rect, const RECT& limit, std::uint32_t pixel);

using vantrel::Intersect;
using vantrel::IsEmpty;

} // namespace vantrel::gdi
