// gdi_font.cpp: the face source of desktop builds: the sans-serif face found with fontconfig,
// opened with FreeType at the small system size and rendered one bit deep (hinted for it), as
// the handheld's own screen showed text. The glyph cache calls it once per glyph.
#include "gdi/gdi_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace vantrel::gdi {
namespace {

FT_Library library = nullptr;
FT_Face openFace = nullptr;

// Uses a private configuration, freed at once, so the process-wide one is left to others and
// nothing of fontconfig stays allocated.
std::string FindSansSerif(int& index) {
    std::string path;
    index = 0;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return path;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            file != nullptr) {
            path = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
        }
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

} // namespace

namespace face {

bool Open(FontMetrics& metrics) {
    int index = 0;
    const std::string path = FindSansSerif(index);
    if (path.empty() || FT_Init_FreeType(&library) != 0) {
        return false;
    }
    if (FT_New_Face(library, path.c_str(), index, &openFace) != 0 ||
        FT_Set_Pixel_Sizes(openFace, 0, kPixelSize) != 0) {
        Close();
        return false;
    }
    const FT_Size_Metrics& m = openFace->size->metrics;
    metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
    metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
    metrics.height = metrics.ascent + metrics.descent;
    return true;
}

Glyph Render(char32_t code) {
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(openFace, code);
    // Monochrome hinting and rendering: every pixel is ink or not, so text enlarged with the
    // picture stays crisp and the picture is the same on every host.
    if (FT_Load_Glyph(openFace, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(openFace->glyph, FT_RENDER_MODE_MONO) != 0) {
        return g; // an empty, zero-advance glyph: the character is simply not shown
    }
    const FT_GlyphSlot slot = openFace->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    const bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY; // should a face give grey regardless
    if ((gray || mono) && bm.buffer != nullptr) {
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                const bool on =
                    gray ? row[x] >= face::kInkThreshold : ((row[x >> 3] >> (7 - (x & 7))) & 1);
                g.coverage[static_cast<std::size_t>(y) * g.width + x] = on ? 255 : 0;
            }
        }
    }
    return g;
}

void Close() {
    if (openFace != nullptr) {
        FT_Done_Face(openFace);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
    openFace = nullptr;
    library = nullptr;
}

const char* MissingMessage() {
    return "no sans-serif font found (fontconfig/FreeType); text is not drawn";
}

} // namespace face
} // namespace vantrel::gdi
