// gdi_glyph_cache.cpp: the face is opened on first use and each glyph rendered once, whichever
// source renders it, so a label costs lookups only after its first frame.
#include "gdi/gdi_font.h"

#include <vantrel/notice.h>

#include <array>
#include <memory>
#include <unordered_map>

namespace vantrel::gdi {
namespace {

struct CacheState {
    bool tried = false;
    bool ready = false;
    bool forbidden = false; // tests: behave as a system with no font at all
    bool told = false;
    FontMetrics metrics;
    std::array<std::unique_ptr<Glyph>, 256> latin; // the common case, without hashing
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> others;
};

CacheState& State() {
    static CacheState state;
    return state;
}

} // namespace

bool FontReady() {
    CacheState& s = State();
    if (!s.tried) {
        s.tried = true;
        s.ready = !s.forbidden && face::Open(s.metrics);
    }
    if (!s.ready && !s.told) {
        s.told = true;
        Notice(face::MissingMessage());
    }
    return s.ready;
}

const FontMetrics& Metrics() {
    return State().metrics;
}

const Glyph& GlyphFor(char32_t code) {
    CacheState& s = State();
    std::unique_ptr<Glyph>& slot = code < s.latin.size() ? s.latin[code] : s.others[code];
    if (!slot) {
        slot = std::make_unique<Glyph>(face::Render(code));
    }
    return *slot;
}

void ResetFontForTesting(bool withoutFont) {
    CacheState& s = State();
    for (auto& g : s.latin) {
        g.reset();
    }
    s.others.clear();
    if (s.ready) {
        face::Close();
    }
    s.tried = false;
    s.ready = false;
    s.told = false;
    s.forbidden = withoutFont;
    s.metrics = FontMetrics{};
}

} // namespace vantrel::gdi
