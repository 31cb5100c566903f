// glyphs_built.cpp: the face source of Linux builds that found a face when they were built, and
// of the web page: its glyphs rendered then (glyph_table.h), so text costs no library, file or
// font set-up at a start. A code point past the table is a character the face does not have:
// not shown.
#include "hosts/native/glyph_table.h"

namespace vantrel {
namespace {

namespace table = gdi::table;

bool OpenTable(FontMetrics& metrics) {
    metrics.ascent = table::kAscent;
    metrics.descent = table::kDescent;
    metrics.height = table::kAscent + table::kDescent;
    return true;
}

Glyph MeasureGlyph(char32_t code) {
    Glyph g;
    if (code < table::kGlyphCount) {
        g.advance = table::kMeasured[code];
    }
    return g;
}

void RenderGlyph(char32_t code, Glyph& out) {
    out = Glyph{};
    if (code >= table::kGlyphCount) {
        return;
    }
    out.advance = table::kAdvance[code];
    out.left = table::kLeft[code];
    out.top = table::kTop[code];
    out.width = table::kWidth[code];
    out.rows = table::kRows[code];
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.rows);
    const std::size_t stride = (out.width + 7u) / 8u;
    for (int y = 0; y < out.rows; ++y) {
        const std::uint8_t* row = table::kInk + table::kBits[code] + y * stride;
        for (int x = 0; x < out.width; ++x) {
            const bool on = (row[x >> 3] >> (7 - (x & 7))) & 1;
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = on ? 255 : 0;
        }
    }
}

class BuiltSource final : public GlyphSource {
  public:
    bool Open(FontMetrics& metrics) override { return OpenTable(metrics); }
    Glyph Measure(char32_t code) override { return MeasureGlyph(code); }
    void Render(char32_t code, Glyph& glyph) override { RenderGlyph(code, glyph); }
    void Close() override {}
    const char* MissingMessage() override {
        return "no sans-serif font built in; text is not drawn";
    }
};

} // namespace

GlyphSource& BuiltGlyphs() {
    static BuiltSource source;
    return source;
}

} // namespace vantrel
