// launcher_icon.h: the program's picture for launchers, task bars and the web page: one gem of
// the tile strip drawn afresh at each size, on a clear background (or, for the maskable version,
// on a full square of colour with the gem inside the safe circle).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::tilegen {

// The freedesktop sizes, then the web page's.
constexpr int kLauncherSizes[] = {16, 24, 32, 48, 64, 128, 256, 192, 512};
constexpr int kMaskableSize = 512;
// The gem the icon shows (TileKind): the brilliant, the most gem-like of the seven.
constexpr int kLauncherGem = 6;
// The maskable icon's background, and the radius (a share of the size) a mask may cut down to.
constexpr std::uint32_t kMaskableBackground = 0xff003366;
constexpr double kSafeRadius = 0.4;

struct ArgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, straight alpha, row 0 at the top
};

// The committed file names under resources/icons/.
std::string LauncherIconName(int size); // vantrel-N.png
std::string MaskableIconName();         // vantrel-maskable-512.png

// Clear around the gem. Below 64 pixels every pixel is whole (clear, opaque, or the strip's
// half-tone as half-clear black); from 64 up the outer edge is smoothed by its coverage.
ArgbPicture DrawLauncherIcon(int size);
ArgbPicture DrawMaskableIcon(int size);

// Every size above side by side at 1x, once over a light and once over a dark background.
ArgbPicture DrawIconSheet();

} // namespace vantrel::tilegen
