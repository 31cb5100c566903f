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
// missing-character glyph, as FreeType draws it): the Linux builds' table holds kMostGlyphs; the
// page's, which every visit downloads, holds ASCII alone (0x80), all that the program's own text
// uses.
inline constexpr std::size_t kMostGlyphs = 0x180;
extern const std::size_t kGlyphCount;

extern const int kAscent;
extern const int kDescent;
// A column for each of a glyph's numbers, in pixels (small at the face's size; the page
// downloads them, and columns compress better than records).
extern const std::int8_t kMeasured[]; // the advance text is laid out with (hinted load)
extern const std::int8_t kAdvance[];  // the advance once rendered
extern const std::int8_t kLeft[];
extern const std::int8_t kTop[];
extern const std::uint8_t kWidth[];
extern const std::uint8_t kRows[];
// Where a glyph's ink starts in kInk, a bit a pixel, rows padded to bytes; glyphs with the same
// ink (the missing-character box) share it.
extern const std::uint16_t kBits[];
extern const std::uint8_t kInk[];

} // namespace vantrel::gdi::table
