// glyphs_canvas.cpp: the web build's glyph source. The browser has the fonts, so each glyph is
// drawn once with the page's canvas (fillText of the sans-serif face at the handheld's small size
// into an offscreen canvas) and read back, its alpha cut to one bit at half coverage, for the
// drawing layer's glyph cache: the page shows the same crisp, grey-free text as the desktop.
// The web entry installs it (CanvasGlyphs) as the native one installs FreeType's.
#include "hosts/web/web_host.h"

#include <vantrel/glyph_source.h>

#include <emscripten.h>

#include <cstddef>

// clang-format off
// Makes the offscreen canvas and writes the face's ascent and descent; 0 when the browser gives
// no canvas to draw text on.
EM_JS(int, vantrel_glyphs_open, (int pixelSize, int* metrics), {
    var canvas = null;
    if (typeof OffscreenCanvas !== "undefined") {
        canvas = new OffscreenCanvas(32, 32);
    } else if (typeof document !== "undefined") {
        canvas = document.createElement("canvas");
    }
    var context = canvas === null ? null : canvas.getContext("2d", {willReadFrequently: true});
    if (context === null || typeof context.measureText !== "function") {
        return 0;
    }
    var font = pixelSize + "px sans-serif";
    context.font = font;
    var m = context.measureText("Hg");
    var ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent
                                                       : m.actualBoundingBoxAscent;
    var descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent
                                                         : m.actualBoundingBoxDescent;
    HEAP32[metrics >> 2] = Math.ceil(ascent || pixelSize * 0.8);
    HEAP32[(metrics >> 2) + 1] = Math.ceil(descent || pixelSize * 0.2);
    Module.vantrelGlyphs = {canvas: canvas, context: context, font: font, pending: null};
    return 1;
});

// The advance of a code point alone, in pixels: all that laying out text needs. The metrics are
// kept for the glyph's first drawing, so no glyph is measured twice.
EM_JS(int, vantrel_glyph_advance, (int code), {
    var g = Module.vantrelGlyphs;
    var m = g.context.measureText(String.fromCodePoint(code));
    g.measured = g.measured || new Map();
    g.measured.set(code, m);
    return Math.round(m.width);
});

// Measures a code point and keeps it for vantrel_glyph_draw: writes width, rows, left, top and
// advance (pixels) into box. Ink is bounded generously by one pixel for the antialiased edge.
EM_JS(void, vantrel_glyph_measure, (int code, int maxSide, int* box), {
    var g = Module.vantrelGlyphs;
    var text = String.fromCodePoint(code);
    var m = g.measured && g.measured.get(code);
    if (m === undefined) {
        m = g.context.measureText(text);
    } else {
        g.measured.delete(code);
    }
    var x0 = Math.floor(-m.actualBoundingBoxLeft) - 1;
    var x1 = Math.ceil(m.actualBoundingBoxRight) + 1;
    var y0 = Math.floor(-m.actualBoundingBoxAscent) - 1;
    var y1 = Math.ceil(m.actualBoundingBoxDescent) + 1;
    var width = x1 - x0;
    var rows = y1 - y0;
    if (!(width > 2 && rows > 2) || width > maxSide || rows > maxSide || text.trim().length === 0) {
        width = 0;
        rows = 0;
    }
    HEAP32[box >> 2] = width;
    HEAP32[(box >> 2) + 1] = rows;
    HEAP32[(box >> 2) + 2] = x0;
    HEAP32[(box >> 2) + 3] = -y0;
    HEAP32[(box >> 2) + 4] = Math.round(m.width);
    g.pending = {text: text, x0: x0, y0: y0, width: width, rows: rows};
});

// Draws the measured code point and writes its ink, rows x width bytes of 255 (alpha from
// `threshold` up) or 0, into out.
EM_JS(void, vantrel_glyph_draw, (unsigned char* out, int threshold), {
    var g = Module.vantrelGlyphs;
    var p = g.pending;
    if (p === null || p.width === 0) {
        return;
    }
    if (g.canvas.width < p.width || g.canvas.height < p.rows) {
        g.canvas.width = Math.max(g.canvas.width, p.width);
        g.canvas.height = Math.max(g.canvas.height, p.rows);
    }
    var c = g.context;
    c.clearRect(0, 0, g.canvas.width, g.canvas.height);
    c.font = g.font; // a resized canvas forgets its font
    c.textBaseline = "alphabetic";
    c.textAlign = "left";
    c.fillStyle = "#000";
    c.fillText(p.text, -p.x0, -p.y0);
    var pixels = c.getImageData(0, 0, p.width, p.rows).data;
    for (var i = 0; i < p.width * p.rows; ++i) {
        HEAPU8[out + i] = pixels[i * 4 + 3] >= threshold ? 255 : 0;
    }
});
// clang-format on

namespace vantrel {
namespace {

// No glyph of an 11-pixel face is this large; a browser that says otherwise is not believed.
constexpr int kMaxGlyphSide = 64;

bool IsCharacter(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

bool OpenCanvas(FontMetrics& metrics) {
    int sizes[2] = {};
    if (vantrel_glyphs_open(GlyphSource::kPixelSize, sizes) == 0) {
        return false;
    }
    metrics.ascent = sizes[0];
    metrics.descent = sizes[1];
    metrics.height = sizes[0] + sizes[1];
    return true;
}

Glyph MeasureGlyph(char32_t code) {
    Glyph g;
    if (IsCharacter(code)) {
        const int advance = vantrel_glyph_advance(static_cast<int>(code));
        g.advance = advance < 0 ? 0 : advance;
    }
    return g;
}

void RenderGlyph(char32_t code, Glyph& out) {
    out = Glyph{};
    Glyph& g = out;
    if (!IsCharacter(code)) {
        return; // not a character: shown as nothing, like a glyph the face lacks
    }
    int box[5] = {};
    vantrel_glyph_measure(static_cast<int>(code), kMaxGlyphSide, box);
    g.width = box[0];
    g.rows = box[1];
    g.left = box[2];
    g.top = box[3];
    g.advance = box[4] < 0 ? 0 : box[4];
    if (g.width > 0 && g.rows > 0) {
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        vantrel_glyph_draw(g.coverage.data(), static_cast<int>(GlyphSource::kInkThreshold));
    } else {
        g.width = 0;
        g.rows = 0;
    }
}

class CanvasSource final : public GlyphSource {
  public:
    bool Open(FontMetrics& metrics) override { return OpenCanvas(metrics); }
    Glyph Measure(char32_t code) override { return MeasureGlyph(code); }
    void Render(char32_t code, Glyph& glyph) override { RenderGlyph(code, glyph); }
    // The offscreen canvas stays with the page; there is nothing to give back.
    void Close() override {}
    const char* MissingMessage() override {
        return "the browser gives no canvas to draw text with; text is not drawn";
    }
};

CanvasSource canvas; // constant-initialised: nothing to set up at a start

} // namespace

GlyphSource& CanvasGlyphs() {
    return canvas;
}

} // namespace vantrel
