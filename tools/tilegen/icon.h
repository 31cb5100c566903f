// icon.h: the program icon: a little window, 32 x 32 and 16 x 16, in the 16 standard colours.
#pragma once

#include "bitmap_file.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantrel::tilegen {

// The standard 16-colour palette (0x00RRGGBB) in its usual order.
extern const std::array<std::uint32_t, 16> kIconPalette;

// The large image first, then the small one.
std::vector<IconImage> DrawIcons();

} // namespace vantrel::tilegen
