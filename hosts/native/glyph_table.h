// glyph_table.h: the text face's glyphs for the first code points, rendered when the program is
// built (glyph_table_tool.cpp writes the table from the face the build found) and read by the
// built-in face source (glyphs_built.cpp), so a start neither loads FreeType nor maps the face.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel::gdi::table {

struct TableGlyph {
    std::int16_t measured; // the advance text is laid out with (FreeType's hinted load)
    std::int16_t advance;  // the advance once rendered
    std::int16_t left;
    std::int16_t top;
    std::uint16_t width;
    std::uint16_t rows;
    std::uint32_t bits; // where its ink starts in kInk, a bit a pixel, rows padded to bytes
};

// Code points 0 to kGlyphCount - 1, each as the face gives it (a character the face lacks as its
// missing-character glyph, as FreeType draws it).
inline constexpr std::size_t kGlyphCount = 0x180;

extern const int kAscent;
extern const int kDescent;
extern const TableGlyph kGlyphs[kGlyphCount];
extern const std::uint8_t kInk[];

} // namespace vantrel::gdi::table
