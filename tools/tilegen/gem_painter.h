// gem_painter.h: turns a gem described as geometry into the pixels of a square (30 x 30 in the
// strip, any size for the launcher icon): supersampled coverage, a black outline band inside the
// edge, dark grey where the edge cuts a pixel about in half, and each inner pixel the colour of
// the facet covering most of it.
#pragma once

#include "geometry.h"
#include "picture.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vantrel::tilegen {

constexpr int kSquare = 30;
constexpr std::uint32_t kSmoothingGrey = 0x666666;

struct GemShape {
    // Signed distance to the gem's outer edge in square coordinates (0..30), negative inside.
    std::function<double(Vec)> edge;
    // The colour of the facet under a point well inside the edge.
    std::function<std::uint32_t(Vec)> facet;
    // Width of the black outline band, measured inward from the edge.
    double outline = 1.25;
    // Background pixels, beside the outline, that are set in dark grey to soften a sharp step
    // where two straight sides meet (the coverage rule only greys pixels an edge halves).
    std::vector<std::pair<int, int>> softened;
};

// What one pixel of a rasterised gem is.
enum class GemRole { Background, Smoothing, Outline, Inside };

struct GemPixel {
    GemRole role = GemRole::Background;
    std::uint32_t colour = 0; // the facet's colour, for Inside
    double coverage = 0;      // the share of the pixel inside the edge, 0 to 1
};

// Which part of the gem's 30 x 30 plane a square of pixels shows: the point at its top-left
// corner and the gem units per pixel.
struct GemView {
    Vec origin{0, 0};
    double unit = 1;
};

// The gem drawn into a size x size square, row 0 at the top, with an outline band `outline`
// pixels wide. The gem's softened pixels belong to the strip's own drawing and are applied only
// to its view (size 30, unit 1).
std::vector<GemPixel> RasteriseGem(const GemShape& gem, int size, double outline,
                                   GemView view = {});

// Paints the gem over the white square whose top-left corner is (x0, y0) of the picture.
void PaintGem(Picture& picture, int x0, int y0, const GemShape& gem);

} // namespace vantrel::tilegen
