// digits.h: the ten seven-segment digit squares of the tile strip's second row.
#pragma once

#include "picture.h"

namespace vantrel::tilegen {

constexpr std::uint32_t kUnlitSegment = 0xcccccc;

// Segment bits, a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
enum Segment { kSegA = 1, kSegB = 2, kSegC = 4, kSegD = 8, kSegE = 16, kSegF = 32, kSegG = 64 };

// The lit segments of digit d (0 to 9).
int LitSegments(int d);

// Paints digit d over the white square whose top-left corner is (x0, y0).
void PaintDigit(Picture& picture, int x0, int y0, int d);

} // namespace vantrel::tilegen
