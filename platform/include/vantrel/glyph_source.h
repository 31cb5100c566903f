// vantrel/glyph_source.h: what the drawing layer asks of a glyph source, the one face its text is
// drawn in (FreeType over the system's sans-serif in the native builds, the browser's canvas in
// the page: each target's own, in hosts/). The drawing layer keeps the cache above it
// (gdi_glyph_cache.cpp) and calls it once per glyph; the entry installs one for a run, through
// the run scope, as it does its host.
#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

// A one-bit glyph: its advance as soon as it is measured, and its ink (coverage 255 or 0, `rows`
// x `width`, placed by `left` and `top`) once it is first drawn. Text has no grey edges, so
// enlarged with the picture it stays crisp, and a host's own smoothing never changes the game's
// picture.
struct Glyph {
    bool inked = false; // width, rows, left, top and coverage are filled in
    int width = 0;
    int rows = 0;
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

struct FontMetrics {
    int ascent = 0;  // baseline below the top of a line
    int descent = 0; // below the baseline
    int height = 0;  // of one line
};

class GlyphSource {
  public:
    // The handheld's small system font is 8 points at its 96 dots per inch: an 11-pixel em.
    static constexpr int kPixelSize = 11;
    // A source that can only give grey coverage counts a pixel as ink from half coverage up.
    static constexpr unsigned kInkThreshold = 128;

    // Opens the face and fills its metrics; false when there is none.
    virtual bool Open(FontMetrics& metrics) = 0;
    // Measures one code point (its advance); zero for one the face lacks. Only once Open held.
    virtual Glyph Measure(char32_t code) = 0;
    // Rasterises one code point into `glyph` (ink, placement and advance); an empty, zero-advance
    // glyph for one the face lacks. Only once Open held.
    virtual void Render(char32_t code, Glyph& glyph) = 0;
    // Lets the opened face go; the next use opens it again.
    virtual void Close() = 0;
    // Told once, as a notice (vantrel/notice.h), when Open fails.
    virtual const char* MissingMessage() = 0;

  protected:
    // Sources live as long as the process; the drawing layer never destroys one.
    ~GlyphSource() = default;
};

// The source the drawing layer uses; null (the start) means no face: text is not drawn, which is
// told once. The source stays the caller's. Changing it empties the glyph cache.
void SetGlyphSource(GlyphSource* source);
GlyphSource* CurrentGlyphSource();

} // namespace vantrel
