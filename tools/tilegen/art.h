// art.h: everything the generator produces, as bytes, so the tests can compare it with the
// committed files without drawing anything themselves.
#pragma once

#include "bitmap_file.h"

#include <optional>

namespace vantrel::tilegen {

struct Art {
    IndexedStrip strip;
    Bytes tilesBmp;   // resources/tiles.bmp
    Bytes vantrelIco; // resources/vantrel.ico
};

// Draws the strip and the icon; empty only if the drawing left the palette (a generator fault).
std::optional<Art> MakeArt();

} // namespace vantrel::tilegen
