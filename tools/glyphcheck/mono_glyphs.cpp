// mono_glyphs.cpp: prints the desktop program's one-bit glyphs of the printable ASCII characters
// as JSON (each with its placement and its rows of '0' and '1'), as the drawing layer's glyph
// cache holds them, for tools/glyph_threshold.sh to compare with the browser's. Sits on the
// drawing layer's cache and the native builds' FreeType face.
#include <cstdio>

#include "gdi/gdi_font.h"
#include "hosts/native/native_parts.h"

int main() {
    vantrel::SetGlyphSource(&vantrel::NativeGlyphs());
    if (!vantrel::gdi::FontReady()) {
        std::fprintf(stderr, "mono_glyphs: no face\n");
        return 1;
    }
    std::printf("[");
    for (char32_t code = 33; code < 127; ++code) {
        const vantrel::gdi::Glyph& g = vantrel::gdi::InkFor(code);
        std::printf("%s{\"code\":%u,\"left\":%d,\"top\":%d,\"width\":%d,\"rows\":%d,\"ink\":\"",
                    code > 33 ? ",\n" : "", static_cast<unsigned>(code), g.left, g.top, g.width,
                    g.rows);
        for (std::size_t i = 0; i < g.coverage.size(); ++i) {
            std::putchar(g.coverage[i] != 0 ? '1' : '0');
        }
        std::printf("\"}");
    }
    std::printf("]\n");
    return 0;
}
