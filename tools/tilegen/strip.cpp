// strip.cpp: lays the squares out and maps the drawing onto the palette.
#include "strip.h"

#include "digits.h"
#include "gems.h"

#include <algorithm>
#include <set>

namespace vantrel::tilegen {

Picture DrawStrip() {
    Picture strip(kStripWidth, kStripHeight, kWhite);
    for (int kind = 1; kind <= kGemKinds; ++kind)
        PaintGem(strip, kind * kSquare, 0, GemFor(kind));
    strip.Fill(8 * kSquare, 0, 2 * kSquare, kSquare, kNeverDrawn);
    for (int d = 0; d <= 9; ++d)
        PaintDigit(strip, d * kSquare, kSquare, d);
    return strip;
}

std::optional<IndexedStrip> IndexStrip(const Picture& strip) {
    std::set<std::uint32_t> chromatic;
    for (std::uint32_t c : strip.rgb) {
        bool grey = ((c >> 16) & 0xff) == ((c >> 8) & 0xff) && ((c >> 8) & 0xff) == (c & 0xff);
        if (!grey)
            chromatic.insert(c);
    }
    auto palette = BuildPalette({chromatic.begin(), chromatic.end()});
    if (!palette)
        return std::nullopt;
    IndexedStrip out{*palette, {}};
    out.pixels.reserve(strip.rgb.size());
    for (std::uint32_t c : strip.rgb) {
        auto it = std::find(palette->begin(), palette->end(), c);
        if (it == palette->end())
            return std::nullopt;
        out.pixels.push_back(static_cast<std::uint8_t>(it - palette->begin()));
    }
    return out;
}

} // namespace vantrel::tilegen
