// gdi_text.cpp: text colours and mode, and DrawTextW: lines laid out in the system font, placed
// by the format flags, clipped to the rectangle, and inked one bit deep in the text colour.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "gdi/gdi_font.h"
#include "gdi/gdi_held.h"
#include "gdi/gdi_objects.h"

using namespace vantrel;
using namespace vantrel::gdi;

namespace {

struct Line {
    std::size_t begin;
    std::size_t end;
    long long width;
};

// Reused between calls so that drawing a label allocates nothing once warmed up.
std::vector<char32_t>& Chars() {
    static std::vector<char32_t> chars;
    return chars;
}
std::vector<Line>& Lines() {
    static std::vector<Line> lines;
    return lines;
}

long long Advance(char32_t c) {
    return c < 0x20 ? 0 : GlyphFor(c).advance;
}

long long Width(const std::vector<char32_t>& chars, std::size_t begin, std::size_t end) {
    long long w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        w += Advance(chars[i]);
    }
    return w;
}

// Code points of the text, with '&' prefixes taken out unless DT_NOPREFIX ("&&" shows one '&';
// the underline under the prefixed letter is not drawn).
void Decode(LPCWSTR text, std::size_t count, UINT format, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c == u'&' && (format & DT_NOPREFIX) == 0) {
            if (i + 1 < count && text[i + 1] == u'&') {
                ++i;
            } else {
                continue;
            }
        }
        out.push_back(c);
    }
}

// Splits at line ends (CR, LF, CR LF) unless single-line, and wraps at spaces for
// DT_WORDBREAK when a line is wider than `room`.
void Layout(const std::vector<char32_t>& chars, UINT format, long long room,
            std::vector<Line>& lines) {
    lines.clear();
    const bool single = (format & DT_SINGLELINE) != 0;
    std::size_t start = 0;
    auto addHardLine = [&](std::size_t begin, std::size_t end) {
        if ((format & DT_WORDBREAK) == 0 || single) {
            lines.push_back(Line{begin, end, Width(chars, begin, end)});
            return;
        }
        std::size_t lineBegin = begin;
        while (true) {
            std::size_t breakAt = end;
            long long w = 0;
            std::size_t lastSpace = end;
            for (std::size_t i = lineBegin; i < end; ++i) {
                if (chars[i] == U' ') {
                    lastSpace = i;
                }
                w += Advance(chars[i]);
                if (w > room && lastSpace != end && lastSpace > lineBegin) {
                    breakAt = lastSpace;
                    break;
                }
            }
            lines.push_back(Line{lineBegin, breakAt, Width(chars, lineBegin, breakAt)});
            if (breakAt == end) {
                return;
            }
            lineBegin = breakAt + 1;
        }
    };
    if (single) {
        addHardLine(0, chars.size());
        return;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\r' || chars[i] == U'\n') {
            addHardLine(start, i);
            if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    addHardLine(start, chars.size());
}

// Inks one glyph with its pen at (penX, baseline), within `clip` (context coordinates, already
// cut to the context's bounds).
void DrawGlyph(Dc& dc, const Glyph& g, long long penX, long long baseline, const RECT& clip,
               std::uint32_t fg) {
    const long long gx = penX + g.left;
    const long long gy = baseline - g.top;
    const long long x0 = std::max<long long>(gx, clip.left);
    const long long y0 = std::max<long long>(gy, clip.top);
    const long long x1 = std::min<long long>(gx + g.width, clip.right);
    const long long y1 = std::min<long long>(gy + g.rows, clip.bottom);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Rows are found by whole indices, never by pointers moved outside their arrays.
    for (long long y = y0; y < y1; ++y) {
        const std::uint8_t* cov = g.coverage.data() + (y - gy) * g.width;
        std::uint32_t* row = dc.pixels + (y + dc.origin.y) * dc.width;
        for (long long x = x0; x < x1; ++x) {
            // One bit: ink is the text colour and the rest is left as it is (the opaque
            // background already laid down, or what was there), never a grey between.
            if (cov[x - gx] >= GlyphSource::kInkThreshold) {
                if (dc.asideParts.count == 0) {
                    row[x + dc.origin.x] = fg;
                } else {
                    *PixelAddress(dc, x + dc.origin.x, y + dc.origin.y) = fg;
                }
            }
        }
    }
    // Where a part is kept aside the rectangle says more changed than did, which costs only a
    // composition.
    MarkDirty(dc, RECT{static_cast<LONG>(x0 + dc.origin.x), static_cast<LONG>(y0 + dc.origin.y),
                       static_cast<LONG>(x1 + dc.origin.x), static_cast<LONG>(y1 + dc.origin.y)});
}

} // namespace

extern "C" {

// Called by dialogs and tools; the game keeps the defaults.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    COLORREF old = dc->textColor;
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

// Called by the full repaint for "Point" and the level label, and by dialogs for their text.
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || lpchText == nullptr || lprc == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    if (cchText < 0) {
        while (lpchText[count] != 0) {
            ++count;
        }
    } else {
        count = static_cast<std::size_t>(cchText);
    }
    if (!FontReady()) {
        return 0;
    }
    const FontMetrics& fm = Metrics();
    const RECT box = *lprc;
    std::vector<char32_t>& chars = Chars();
    std::vector<Line>& lines = Lines();
    Decode(lpchText, count, format, chars);
    Layout(chars, format, static_cast<long long>(box.right) - box.left, lines);

    const long long total = static_cast<long long>(lines.size()) * fm.height;
    if ((format & DT_CALCRECT) != 0) {
        long long widest = 0;
        for (const Line& l : lines) {
            widest = std::max(widest, l.width);
        }
        lprc->right = static_cast<LONG>(std::min<long long>(box.left + widest, 0x7FFFFFFF));
        lprc->bottom = static_cast<LONG>(std::min<long long>(box.top + total, 0x7FFFFFFF));
        return static_cast<int>(total);
    }

    // Vertical placement applies to single lines only, as on Windows.
    long long top = box.top;
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & DT_VCENTER) != 0) {
        top = (static_cast<long long>(box.top) + box.bottom - total) / 2;
    } else if (single && (format & DT_BOTTOM) != 0) {
        top = static_cast<long long>(box.bottom) - total;
    }

    RECT clip = DcBounds(*dc);
    if ((format & DT_NOCLIP) == 0) {
        clip = Intersect(clip, box);
    }
    const std::uint32_t fg = ColorToPixel(dc->textColor);
    const std::uint32_t bk = ColorToPixel(dc->bkColor);
    const bool opaque = dc->bkMode == OPAQUE;
    if (!IsEmpty(clip)) {
        // Text draws within the clip alone: only what is held there is written first.
        SettleWithin(*dc, ClipToArea(*dc, clip));
        long long y = top;
        for (const Line& l : lines) {
            long long x = box.left;
            if ((format & DT_CENTER) != 0) {
                x = (static_cast<long long>(box.left) + box.right - l.width) / 2;
            } else if ((format & DT_RIGHT) != 0) {
                x = static_cast<long long>(box.right) - l.width;
            }
            if (opaque && l.width > 0) {
                const RECT extent{
                    static_cast<LONG>(std::clamp<long long>(x, -0x7FFFFFFF, 0x7FFFFFFF)),
                    static_cast<LONG>(std::clamp<long long>(y, -0x7FFFFFFF, 0x7FFFFFFF)),
                    static_cast<LONG>(std::clamp<long long>(x + l.width, -0x7FFFFFFF, 0x7FFFFFFF)),
                    static_cast<LONG>(
                        std::clamp<long long>(y + fm.height, -0x7FFFFFFF, 0x7FFFFFFF))};
                FillClipped(*dc, extent, clip, bk);
            }
            const long long baseline = y + fm.ascent;
            for (std::size_t i = l.begin; i < l.end; ++i) {
                if (chars[i] < 0x20) {
                    continue;
                }
                const Glyph& g = InkFor(chars[i]);
                DrawGlyph(*dc, g, x, baseline, clip, fg);
                x += g.advance;
            }
            y += fm.height;
        }
    }
    if (single && (format & (DT_VCENTER | DT_BOTTOM)) != 0) {
        return static_cast<int>(top - box.top + total);
    }
    return static_cast<int>(total);
}

} // extern "C"
