// gdi_glyph_cache.cpp: the face is opened on first use, each glyph measured once when text is
// laid out and rasterised once when it is first drawn, whichever source renders it, so a label
// costs lookups only after its first frame and text that is only measured is never rasterised.
// Between the drawing layer's text and the glyph source installed (vantrel/glyph_source.h).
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
    std::size_t inked = 0;
    FontMetrics metrics;
    std::array<std::unique_ptr<Glyph>, 256> latin; // the common case, without hashing
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> others;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Apart from the cache, so that installing a source costs no set-up of the cache.
GlyphSource* source = nullptr;

} // namespace

bool FontReady() {
    CacheState& s = State();
    if (!s.tried) {
        s.tried = true;
        s.ready = !s.forbidden && source != nullptr && source->Open(s.metrics);
    }
    if (!s.ready && !s.told) {
        s.told = true;
        Notice(source != nullptr ? source->MissingMessage() : "no glyph source; text is not drawn");
    }
    return s.ready;
}

const FontMetrics& Metrics() {
    return State().metrics;
}

namespace {
std::unique_ptr<Glyph>& Slot(char32_t code) {
    CacheState& s = State();
    return code < s.latin.size() ? s.latin[code] : s.others[code];
}
} // namespace

const Glyph& GlyphFor(char32_t code) {
    std::unique_ptr<Glyph>& slot = Slot(code);
    if (!slot) {
        slot = std::make_unique<Glyph>(source->Measure(code));
    }
    return *slot;
}

const Glyph& InkFor(char32_t code) {
    std::unique_ptr<Glyph>& slot = Slot(code);
    if (!slot) {
        slot = std::make_unique<Glyph>();
    }
    if (!slot->inked) {
        source->Render(code, *slot);
        slot->inked = true;
        ++State().inked;
    }
    return *slot;
}

std::size_t InkedGlyphs() {
    return State().inked;
}

void ResetFontForTesting(bool withoutFont) {
    CacheState& s = State();
    s.inked = 0;
    for (auto& g : s.latin) {
        g.reset();
    }
    s.others.clear();
    if (s.ready) {
        source->Close();
    }
    s.tried = false;
    s.ready = false;
    s.told = false;
    s.forbidden = withoutFont;
    s.metrics = FontMetrics{};
}

} // namespace vantrel::gdi

namespace vantrel {

void SetGlyphSource(GlyphSource* next) {
    if (next == gdi::source) {
        return;
    }
    gdi::ResetFontForTesting(gdi::State().forbidden);
    gdi::source = next;
}

GlyphSource* CurrentGlyphSource() {
    return gdi::source;
}

} // namespace vantrel
