// gdi_font.cpp: finds the sans-serif face with fontconfig, opens it with FreeType at the small
// system size, and caches rendered glyphs so a label costs no FreeType call after its first use.
#include "gdi/gdi_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

namespace vantrel::gdi {
namespace {

// The handheld's small system font is 8 points at its 96 dots per inch: an 11-pixel em.
constexpr int kPixelSize = 11;

struct FontState {
    bool tried = false;
    bool ready = false;
    bool forbidden = false; // tests: behave as a system with no font at all
    bool told = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FontMetrics metrics;
    std::array<std::unique_ptr<Glyph>, 256> latin; // the common case, without hashing
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> others;
};

FontState& State() {
    static FontState state;
    return state;
}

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

bool Open(FontState& s) {
    if (s.forbidden) {
        return false;
    }
    int index = 0;
    const std::string path = FindSansSerif(index);
    if (path.empty() || FT_Init_FreeType(&s.library) != 0) {
        return false;
    }
    if (FT_New_Face(s.library, path.c_str(), index, &s.face) != 0 ||
        FT_Set_Pixel_Sizes(s.face, 0, kPixelSize) != 0) {
        if (s.face != nullptr) {
            FT_Done_Face(s.face);
            s.face = nullptr;
        }
        FT_Done_FreeType(s.library);
        s.library = nullptr;
        return false;
    }
    const FT_Size_Metrics& m = s.face->size->metrics;
    s.metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
    s.metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
    s.metrics.height = s.metrics.ascent + s.metrics.descent;
    return true;
}

std::unique_ptr<Glyph> Render(FontState& s, char32_t code) {
    auto g = std::make_unique<Glyph>();
    const FT_UInt index = FT_Get_Char_Index(s.face, code);
    if (FT_Load_Glyph(s.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return g; // an empty, zero-advance glyph: the character is simply not shown
    }
    const FT_GlyphSlot slot = s.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    const bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO; // a face with bitmap strikes only
    if ((gray || mono) && bm.buffer != nullptr) {
        g->width = static_cast<int>(bm.width);
        g->rows = static_cast<int>(bm.rows);
        g->coverage.resize(static_cast<std::size_t>(g->width) * g->rows);
        for (int y = 0; y < g->rows; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g->width; ++x) {
                const unsigned v = gray ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255u;
                g->coverage[static_cast<std::size_t>(y) * g->width + x] =
                    static_cast<std::uint8_t>(v);
            }
        }
    }
    return g;
}

} // namespace

bool FontReady() {
    FontState& s = State();
    if (!s.tried) {
        s.tried = true;
        s.ready = Open(s);
    }
    if (!s.ready && !s.told) {
        s.told = true;
        std::fputs("vantrel: no sans-serif font found (fontconfig/FreeType); text is not drawn\n",
                   stderr);
    }
    return s.ready;
}

const FontMetrics& Metrics() {
    return State().metrics;
}

const Glyph& GlyphFor(char32_t code) {
    FontState& s = State();
    if (code < s.latin.size()) {
        auto& slot = s.latin[code];
        if (!slot) {
            slot = Render(s, code);
        }
        return *slot;
    }
    auto& slot = s.others[code];
    if (!slot) {
        slot = Render(s, code);
    }
    return *slot;
}

void ResetFontForTesting(bool withoutFont) {
    FontState& s = State();
    for (auto& g : s.latin) {
        g.reset();
    }
    s.others.clear();
    if (s.face != nullptr) {
        FT_Done_Face(s.face);
    }
    if (s.library != nullptr) {
        FT_Done_FreeType(s.library);
    }
    s.face = nullptr;
    s.library = nullptr;
    s.tried = false;
    s.ready = false;
    s.told = false;
    s.forbidden = withoutFont;
    s.metrics = FontMetrics{};
}

} // namespace vantrel::gdi
