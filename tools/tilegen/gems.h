// gems.h: the seven gem drawings of the tile strip, TileKind 1 to 7.
#pragma once

#include "gem_painter.h"

namespace vantrel::tilegen {

constexpr int kGemKinds = 7;

// The geometry and colours of gem `kind` (1 to 7).
GemShape GemFor(int kind);

} // namespace vantrel::tilegen
