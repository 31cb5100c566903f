// gdi_font.h: the one face the drawing layer has, at the handheld's small system size: a glyph
// cache (gdi_glyph_cache.cpp) over the glyph source installed (vantrel/glyph_source.h).
#pragma once

#include <cstddef>

#include <vantrel/glyph_source.h>

namespace vantrel::gdi {

using vantrel::FontMetrics;
using vantrel::Glyph;

// Loads the face on first use; false when there is none, which is told once as a notice.
bool FontReady();
const FontMetrics& Metrics();
// The cached glyph for a code point, measured on the first request (its advance, for layout);
// InkFor also rasterises it the first time it is drawn. Later requests cost a lookup. Only
// valid while FontReady() holds.
const Glyph& GlyphFor(char32_t code);
const Glyph& InkFor(char32_t code);

// How many glyphs have been rasterised since the cache was last reset.
std::size_t InkedGlyphs();

// For tests: forget the face and the cache; with `withoutFont` the next use finds no font
// whatever source is installed.
void ResetFontForTesting(bool withoutFont);

} // namespace vantrel::gdi
