// palette.h: the tile strip's 88-colour palette: black, white, 82 web-safe colours by hue, greys.
// Used by the strip builder and the generator's checks; needs nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::tilegen {

constexpr int kPaletteSize = 88;
constexpr int kHueColours = 82; // indices 2..83
constexpr int kFirstGrey = 84;  // #cccccc, #999999, #666666, #333333
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::array<std::uint32_t, 4> kGreys = {0xcccccc, 0x999999, 0x666666, 0x333333};

using Palette = std::array<std::uint32_t, kPaletteSize>; // 0x00RRGGBB

// True when every component is one of 00, 33, 66, 99, CC, FF.
bool IsWebSafe(std::uint32_t rgb);

// The key colours are ordered by: hue in degrees, with the reds just short of 360 folded below 0 so
// that the order runs magenta, violet, blue, cyan, green, yellow, orange, red; larger keys first.
double HueOrderKey(std::uint32_t rgb);

// Builds the palette around the chromatic colours the artwork uses (all web-safe): those colours,
// topped up to 82 with the most saturated web-safe colours not yet taken, all sorted by hue.
// Empty when the artwork uses a colour that is not web-safe, a grey, or more than 82 colours.
std::optional<Palette> BuildPalette(const std::vector<std::uint32_t>& artColours);

} // namespace vantrel::tilegen
