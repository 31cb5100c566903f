// glyph_table.h: the text face's glyphs for the first code points, rendered when the program is
// built (glyph_table_tool.cpp writes the table from the face the build found) and read by the
// built-in face source (glyphs_built.cpp), so a start neither loads FreeType nor maps the face.
// The Linux builds and the web page install that source.
#pragma once

#include <cstddef>
#include <cstdint>

#include <vantrel/glyph_source.h>

namespace vantrel {

// The face source over the table, one per process.
GlyphSource& BuiltGlyphs();

} // namespace vantrel

namespace vantrel::gdi::table {

// Code points 0 to kGlyphCount - 1, each as the face gives it (a character the face lacks as its
// missing-character glyph, as FreeType draws it).
inline constexpr std::size_t kGlyphCount = 0x180;

extern const int kAscent;
extern const int kDescent;
// A column for each of a glyph's numbers, in pixels (small at the face's size; the page
// downloads them, and columns compress better than records).
extern const std::int8_t kMeasured[kGlyphCount]; // the advance text is laid out with (hinted load)
extern const std::int8_t kAdvance[kGlyphCount];  // the advance once rendered
extern const std::int8_t kLeft[kGlyphCount];
extern const std::int8_t kTop[kGlyphCount];
extern const std::uint8_t kWidth[kGlyphCount];
extern const std::uint8_t kRows[kGlyphCount];
// Where a glyph's ink starts in kInk, a bit a pixel, rows padded to bytes; glyphs with the same
// ink (the missing-character box) share it.
extern const std::uint16_t kBits[kGlyphCount];
extern const std::uint8_t kInk[];

} // namespace vantrel::gdi::table
