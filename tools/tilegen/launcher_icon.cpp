// launcher_icon.cpp: lays the rasterised gem into the launcher icons and the preview sheet.
#include "launcher_icon.h"

#include "gem_painter.h"
#include "gems.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantrel::tilegen {
namespace {

constexpr std::uint32_t kOpaque = 0xff000000;
// Black at 60 %: over white it is the strip's #666666 half-tone.
constexpr std::uint32_t kHalfTone = 0x99000000;
constexpr int kSmoothFrom = 64;

ArgbPicture Blank(int width, int height, std::uint32_t fill) {
    return {width, height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, fill)};
}

std::uint32_t PixelOf(const GemPixel& g, bool smooth) {
    if (g.role == GemRole::Inside)
        return kOpaque | g.colour;
    if (smooth) {
        auto alpha = static_cast<std::uint32_t>(std::lround(g.coverage * 255));
        return alpha << 24;
    }
    switch (g.role) {
    case GemRole::Smoothing:
        return kHalfTone;
    case GemRole::Outline:
        return kOpaque;
    default:
        return 0;
    }
}

// Straight-alpha "over": the source's colour weighted by its alpha onto the picture's pixel.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t sa = src >> 24, da = dst >> 24;
    if (sa == 255 || da == 0)
        return src;
    if (sa == 0)
        return dst;
    std::uint32_t outA = sa + da * (255 - sa) / 255;
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
        std::uint32_t c = (s * sa + d * da * (255 - sa) / 255 + outA / 2) / outA;
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

// The gem in a `square`-pixel square at (x0, y0) of the picture.
void PutGem(ArgbPicture& picture, int x0, int y0, int square) {
    // The outline thickens with the size, so it still reads as the strip's black rim.
    double outline = std::max(1.0, square / 48.0);
    // The view fits the gem's own extent (x 1..29, y 1..29.5) to the square, so its top row and
    // sides fall on whole pixels at every size instead of half-covering the outer ones.
    const double top = 1, bottom = 29.5;
    GemView view;
    view.unit = (bottom - top) / square;
    view.origin = {15 - square * view.unit / 2, top};
    std::vector<GemPixel> raster = RasteriseGem(GemFor(kLauncherGem), square, outline, view);
    bool smooth = square >= kSmoothFrom;
    for (int y = 0; y < square; ++y)
        for (int x = 0; x < square; ++x) {
            std::uint32_t& out =
                picture.argb[static_cast<std::size_t>(y0 + y) * picture.width + x0 + x];
            out = Over(PixelOf(raster[static_cast<std::size_t>(y) * square + x], smooth), out);
        }
}

} // namespace

std::string LauncherIconName(int size) {
    return "vantrel-" + std::to_string(size) + ".png";
}

std::string MaskableIconName() {
    return "vantrel-maskable-" + std::to_string(kMaskableSize) + ".png";
}

ArgbPicture DrawLauncherIcon(int size) {
    ArgbPicture icon = Blank(size, size, 0);
    // A margin of 1/32 of the size, none below 32 pixels, where every pixel counts.
    int margin = size / 32;
    PutGem(icon, margin, margin, size - 2 * margin);
    return icon;
}

ArgbPicture DrawMaskableIcon(int size) {
    ArgbPicture icon = Blank(size, size, kMaskableBackground);
    // A square of side 0.56 has its corners at 0.396 of the size from the centre: inside the
    // safe circle, so whatever shape a launcher cuts, the whole gem stays.
    int square = static_cast<int>(size * 0.56);
    int at = (size - square) / 2;
    PutGem(icon, at, at, square);
    return icon;
}

ArgbPicture DrawIconSheet() {
    constexpr int kGap = 8;
    std::vector<int> sizes(std::begin(kLauncherSizes), std::end(kLauncherSizes));
    std::sort(sizes.begin(), sizes.end());
    std::vector<ArgbPicture> icons;
    for (int size : sizes)
        icons.push_back(DrawLauncherIcon(size));
    icons.push_back(DrawMaskableIcon(kMaskableSize));
    int width = kGap, row = 0;
    for (const auto& icon : icons) {
        width += icon.width + kGap;
        row = std::max(row, icon.height);
    }
    row += 2 * kGap;
    ArgbPicture sheet = Blank(width, 2 * row, 0);
    const std::uint32_t backgrounds[] = {0xffeeeeee, 0xff333333};
    for (int band = 0; band < 2; ++band) {
        std::fill(sheet.argb.begin() + static_cast<std::ptrdiff_t>(band) * row * width,
                  sheet.argb.begin() + static_cast<std::ptrdiff_t>(band + 1) * row * width,
                  backgrounds[band]);
        int x = kGap;
        for (const auto& icon : icons) {
            int y = (band + 1) * row - kGap - icon.height; // bottoms aligned
            for (int iy = 0; iy < icon.height; ++iy)
                for (int ix = 0; ix < icon.width; ++ix) {
                    std::uint32_t& out =
                        sheet.argb[static_cast<std::size_t>(y + iy) * width + x + ix];
                    out = Over(icon.argb[static_cast<std::size_t>(iy) * icon.width + ix], out);
                }
            x += icon.width + kGap;
        }
    }
    return sheet;
}

} // namespace vantrel::tilegen
