// glyphs_freetype.cpp: the face source of the native builds: the sans-serif face opened with
// FreeType at the small system size, from the file the build found (VANTREL_FONT_FILE) or, when
// that does not open, the one fontconfig finds now; rendered one bit deep (hinted for it), as the
// handheld's own screen showed text. The glyph cache calls it once per glyph.
#include "hosts/native/native_parts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace vantrel {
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

bool OpenFile(const std::string& path, int index) {
    if (path.empty()) {
        return false;
    }
    if (FT_New_Face(library, path.c_str(), index, &openFace) != 0) {
        openFace = nullptr;
        return false;
    }
    if (FT_Set_Pixel_Sizes(openFace, 0, GlyphSource::kPixelSize) != 0) {
        FT_Done_Face(openFace);
        openFace = nullptr;
        return false;
    }
    return true;
}

void CloseFace();

bool OpenFace(FontMetrics& metrics) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return false;
    }
    // The file found when the program was built spares the full fontconfig set-up (most of a
    // start's work); a system that has moved its fonts since is asked afresh.
    bool opened = false;
#ifdef VANTREL_FONT_FILE
    opened = OpenFile(VANTREL_FONT_FILE, VANTREL_FONT_INDEX);
#endif
    if (!opened) {
        int index = 0;
        const std::string path = FindSansSerif(index);
        opened = OpenFile(path, index);
    }
    if (!opened) {
        CloseFace();
        return false;
    }
    const FT_Size_Metrics& m = openFace->size->metrics;
    metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
    metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
    metrics.height = metrics.ascent + metrics.descent;
    return true;
}

Glyph MeasureGlyph(char32_t code) {
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(openFace, code);
    // The same hinting as Render, without the rasterising: the same advance.
    if (FT_Load_Glyph(openFace, index, FT_LOAD_TARGET_MONO) == 0) {
        g.advance = static_cast<int>((openFace->glyph->advance.x + 32) >> 6);
    }
    return g;
}

void RenderGlyph(char32_t code, Glyph& out) {
    out = Glyph{};
    Glyph& g = out;
    const FT_UInt index = FT_Get_Char_Index(openFace, code);
    // Monochrome hinting and rendering: every pixel is ink or not, so text enlarged with the
    // picture stays crisp and the picture is the same on every host.
    if (FT_Load_Glyph(openFace, index, FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(openFace->glyph, FT_RENDER_MODE_MONO) != 0) {
        return; // an empty, zero-advance glyph: the character is simply not shown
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
                const bool on = gray ? row[x] >= GlyphSource::kInkThreshold
                                     : ((row[x >> 3] >> (7 - (x & 7))) & 1);
                g.coverage[static_cast<std::size_t>(y) * g.width + x] = on ? 255 : 0;
            }
        }
    }
}

void CloseFace() {
    if (openFace != nullptr) {
        FT_Done_Face(openFace);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
    openFace = nullptr;
    library = nullptr;
}

class FreeTypeSource final : public GlyphSource {
  public:
    bool Open(FontMetrics& metrics) override { return OpenFace(metrics); }
    Glyph Measure(char32_t code) override { return MeasureGlyph(code); }
    void Render(char32_t code, Glyph& glyph) override { RenderGlyph(code, glyph); }
    void Close() override { CloseFace(); }
    const char* MissingMessage() override {
        return "no sans-serif font found (fontconfig/FreeType); text is not drawn";
    }
};

} // namespace

GlyphSource& NativeGlyphs() {
    static FreeTypeSource source;
    return source;
}

} // namespace vantrel
