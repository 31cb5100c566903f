// gdi_font.h: the one face the drawing layer has, at the handheld's small system size, with a
// glyph cache (gdi_glyph_cache.cpp) over a face source: the system's sans-serif through
// fontconfig and FreeType (hosts/native/glyphs_freetype.cpp), or the browser's canvas in web
// builds (hosts/web/glyphs_canvas.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::gdi {

// A one-bit glyph: its advance as soon as it is measured, and its ink (coverage 255 or 0, `rows`
// x `width`, placed by `left` and `top`) once it is first drawn. Text has no grey edges, so
// enlarged with the picture it stays crisp, and a host's own smoothing never changes the game's
// picture.
struct Glyph {
    bool inked = false; // width, rows, left, top and coverage are filled in
    int width = 0;
    int rows = 0;
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

struct FontMetrics {
    int ascent = 0;  // baseline below the top of a line
    int descent = 0; // below the baseline
    int height = 0;  // of one line
};

// Loads the face on first use; false when there is none, which is told once on stderr.
bool FontReady();
const FontMetrics& Metrics();
// The cached glyph for a code point, measured on the first request (its advance, for layout);
// InkFor also rasterises it the first time it is drawn. Later requests cost a lookup. Only
// valid while FontReady() holds.
const Glyph& GlyphFor(char32_t code);
const Glyph& InkFor(char32_t code);

// How many glyphs have been rasterised since the cache was last reset.
std::size_t InkedGlyphs();

// For tests: forget the face and the cache; with `withoutFont` the next use finds no font.
void ResetFontForTesting(bool withoutFont);

// What a face source gives the cache; called by the cache alone.
namespace face {
// The handheld's small system font is 8 points at its 96 dots per inch: an 11-pixel em.
inline constexpr int kPixelSize = 11;
// A source that can only give grey coverage (the browser's canvas) counts a pixel as ink from
// half coverage up, within a pixel of the threshold that comes closest to FreeType's own
// monochrome rendering of the same face (tools/glyph_threshold.sh).
inline constexpr unsigned kInkThreshold = 128;
// Opens the face and fills its metrics; false when there is none.
bool Open(FontMetrics& metrics);
// Measures one code point (its advance); zero for one the face lacks.
Glyph Measure(char32_t code);
// Rasterises one code point into `glyph` (ink, placement and advance); an empty, zero-advance
// glyph for one the face lacks.
void Render(char32_t code, Glyph& glyph);
void Close();
// Told once, as a notice (vantrel/notice.h), when Open fails.
const char* MissingMessage();
} // namespace face

} // namespace vantrel::gdi
