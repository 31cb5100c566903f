// glyph_table_tool.cpp: a build step that renders the first code points of the text face with the
// FreeType face source (glyphs_freetype.cpp, the same calls a program without the table
// makes) and writes them as a C++ source of glyph_table.h's table, so the program draws the
// same pixels without loading FreeType, fontconfig or the face at a start.
//   vantrel_glyph_table OUT.cpp [COUNT]
// COUNT: the code points from 0 the table holds (1 to 0x180; the Linux builds' 0x180, the page's
// 0x80).
// Exits 1 with a message when the face does not open or the file cannot be written.
#include "hosts/native/glyph_table.h"
#include "hosts/native/native_parts.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

namespace table = vantrel::gdi::table;

// Whether each of `count` values fits the table's column type T.
template <typename T> bool Fits(const long* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (values[i] < std::numeric_limits<T>::min() ||
            values[i] > std::numeric_limits<T>::max()) {
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    unsigned long count = table::kMostGlyphs;
    char* end = nullptr;
    if (argc == 3) {
        count = std::strtoul(argv[2], &end, 0);
    }
    if (argc < 2 || argc > 3 ||
        (argc == 3 && (*end != '\0' || count < 1 || count > table::kMostGlyphs))) {
        std::fprintf(stderr, "usage: vantrel_glyph_table OUT.cpp [COUNT, 1 to 0x180]\n");
        return 2;
    }
    // Linked with glyphs_freetype.cpp: the native glyph source is FreeType's here.
    vantrel::GlyphSource& face = vantrel::NativeGlyphs();
    vantrel::FontMetrics metrics;
    if (!face.Open(metrics)) {
        std::fprintf(stderr, "vantrel_glyph_table: the text face does not open\n");
        return 1;
    }
    // A glyph's numbers, a column each: measured, advance, left, top, width, rows, bits.
    constexpr int kColumns = 7;
    std::vector<long> columns[kColumns];
    std::vector<unsigned> ink;
    std::map<std::vector<unsigned>, std::size_t> inkAt; // the same ink stored once
    bool fits = true;
    for (char32_t code = 0; code < count; ++code) {
        const vantrel::Glyph measured = face.Measure(code);
        vantrel::Glyph g;
        face.Render(code, g);
        std::vector<unsigned> bits;
        for (int y = 0; y < g.rows; ++y) {
            for (int x0 = 0; x0 < g.width; x0 += 8) {
                unsigned byte = 0;
                for (int x = x0; x < x0 + 8 && x < g.width; ++x) {
                    if (g.coverage[static_cast<std::size_t>(y) * g.width + x] != 0) {
                        byte |= 0x80u >> (x - x0);
                    }
                }
                bits.push_back(byte);
            }
        }
        const auto [at, added] = inkAt.try_emplace(bits, ink.size());
        if (added) {
            ink.insert(ink.end(), bits.begin(), bits.end());
        }
        const long values[kColumns] = {measured.advance,
                                       g.advance,
                                       g.left,
                                       g.top,
                                       g.width,
                                       g.rows,
                                       static_cast<long>(at->second)};
        for (int c = 0; c < kColumns; ++c) {
            columns[c].push_back(values[c]);
        }
        fits = fits && Fits<std::int8_t>(values, 4) && Fits<std::uint8_t>(values + 4, 2) &&
               Fits<std::uint16_t>(values + 6, 1);
    }
    face.Close();
    if (!fits) {
        std::fprintf(stderr,
                     "vantrel_glyph_table: the face's glyphs are too large for the table\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "vantrel_glyph_table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by vantrel_glyph_table when the program was built.\n"
                      "#include \"hosts/native/glyph_table.h\"\n\n"
                      "namespace vantrel::gdi::table {\n\n");
    std::fprintf(out, "const std::size_t kGlyphCount = %lu;\n", count);
    std::fprintf(out, "const int kAscent = %d;\nconst int kDescent = %d;\n", metrics.ascent,
                 metrics.descent);
    const char* declarations[kColumns] = {
        "std::int8_t kMeasured", "std::int8_t kAdvance", "std::int8_t kLeft",  "std::int8_t kTop",
        "std::uint8_t kWidth",   "std::uint8_t kRows",   "std::uint16_t kBits"};
    for (int c = 0; c < kColumns; ++c) {
        std::fprintf(out, "\nconst %s[] = {", declarations[c]);
        for (std::size_t i = 0; i < columns[c].size(); ++i) {
            std::fprintf(out, "%s%ld,", i % 16 == 0 ? "\n    " : " ", columns[c][i]);
        }
        std::fprintf(out, "\n};\n");
    }
    std::fprintf(out, "\nconst std::uint8_t kInk[] = {");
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
