// gem_painter.h: turns a gem described as geometry into the pixels of one 30 x 30 square:
// supersampled coverage, a black outline band inside the edge, dark grey where the edge cuts a
// pixel about in half, and each inner pixel the colour of the facet covering most of it.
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

// Paints the gem over the white square whose top-left corner is (x0, y0) of the picture.
void PaintGem(Picture& picture, int x0, int y0, const GemShape& gem);

} // namespace vantrel::tilegen
