// glyph_table_tool.cpp: a build step that renders the first code points of the text face with the
// FreeType face source (glyphs_freetype.cpp, the same calls a program without the table
// makes) and writes them as a C++ source of glyph_table.h's table, so the program draws the
// same pixels without loading FreeType, fontconfig or the face at a start.
//   vantrel_glyph_table OUT.cpp
// Exits 1 with a message when the face does not open or the file cannot be written.
#include "hosts/native/glyph_table.h"
#include "hosts/native/native_parts.h"

#include <cstdio>
#include <vector>

namespace table = vantrel::gdi::table;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrel_glyph_table OUT.cpp\n");
        return 2;
    }
    // Linked with glyphs_freetype.cpp: the native glyph source is FreeType's here.
    vantrel::GlyphSource& face = vantrel::NativeGlyphs();
    vantrel::FontMetrics metrics;
    if (!face.Open(metrics)) {
        std::fprintf(stderr, "vantrel_glyph_table: the text face does not open\n");
        return 1;
    }
    std::vector<table::TableGlyph> glyphs;
    std::vector<unsigned> ink;
    for (char32_t code = 0; code < table::kGlyphCount; ++code) {
        const vantrel::Glyph measured = face.Measure(code);
        vantrel::Glyph g;
        face.Render(code, g);
        table::TableGlyph t{};
        t.measured = static_cast<std::int16_t>(measured.advance);
        t.advance = static_cast<std::int16_t>(g.advance);
        t.left = static_cast<std::int16_t>(g.left);
        t.top = static_cast<std::int16_t>(g.top);
        t.width = static_cast<std::uint16_t>(g.width);
        t.rows = static_cast<std::uint16_t>(g.rows);
        t.bits = static_cast<std::uint32_t>(ink.size());
        for (int y = 0; y < g.rows; ++y) {
            for (int x0 = 0; x0 < g.width; x0 += 8) {
                unsigned byte = 0;
                for (int x = x0; x < x0 + 8 && x < g.width; ++x) {
                    if (g.coverage[static_cast<std::size_t>(y) * g.width + x] != 0) {
                        byte |= 0x80u >> (x - x0);
                    }
                }
                ink.push_back(byte);
            }
        }
        glyphs.push_back(t);
    }
    face.Close();
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "vantrel_glyph_table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by vantrel_glyph_table when the program was built.\n"
                      "#include \"hosts/native/glyph_table.h\"\n\n"
                      "namespace vantrel::gdi::table {\n\n");
    std::fprintf(out, "const int kAscent = %d;\nconst int kDescent = %d;\n\n", metrics.ascent,
                 metrics.descent);
    std::fprintf(out, "const TableGlyph kGlyphs[kGlyphCount] = {\n");
    for (const table::TableGlyph& t : glyphs) {
        std::fprintf(out, "    {%d, %d, %d, %d, %u, %u, %u},\n", t.measured, t.advance, t.left,
                     t.top, t.width, t.rows, t.bits);
    }
    std::fprintf(out, "};\n\nconst std::uint8_t kInk[] = {");
    for (std::size_t i = 0; i < ink.size(); ++i) {
        std::fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n    " : " ", ink[i]);
    }
    std::fprintf(out, "\n    0};\n\n} // namespace vantrel::gdi::table\n");
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "vantrel_glyph_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
