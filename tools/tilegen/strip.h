// strip.h: the whole tile strip, drawn in RGB and then held as palette indices.
#pragma once

#include "palette.h"
#include "picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::tilegen {

constexpr int kStripWidth = 300;
constexpr int kStripHeight = 60;
constexpr std::uint32_t kNeverDrawn = 0x333333;

struct IndexedStrip {
    Palette palette;
    std::vector<std::uint8_t> pixels; // 300 x 60, row 0 at the top
};

// Row 0: white, the seven gems, two dark grey squares; row 1: the digits 0 to 9.
Picture DrawStrip();

// The strip in its palette; empty when a colour of the drawing is not in the palette.
std::optional<IndexedStrip> IndexStrip(const Picture& strip);

} // namespace vantrel::tilegen
