// gem_painter.cpp: the supersampling rasteriser behind every gem square.
#include "gem_painter.h"

#include <utility>
#include <vector>

namespace vantrel::tilegen {
namespace {

constexpr int kSamples = 8; // per pixel side
constexpr int kAll = kSamples * kSamples;

} // namespace

std::vector<GemPixel> RasteriseGem(const GemShape& gem, int size, double outline, GemView view) {
    const std::size_t cells = static_cast<std::size_t>(size) * size;
    std::vector<GemPixel> raster(cells);
    const double band = outline * view.unit;
    const bool ownView =
        size == kSquare && view.unit == 1 && view.origin.x == 0 && view.origin.y == 0;

    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int outside = 0, inBand = 0;
            std::vector<std::pair<std::uint32_t, int>> facets;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vec p{px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples};
                    if (!ownView)
                        p = view.origin + p * view.unit;
                    double d = gem.edge(p);
                    if (d > 0) {
                        ++outside;
                    } else if (d > -band) {
                        ++inBand;
                    } else {
                        std::uint32_t c = gem.facet(p);
                        bool found = false;
                        for (auto& f : facets)
                            if (f.first == c) {
                                ++f.second;
                                found = true;
                            }
                        if (!found)
                            facets.push_back({c, 1});
                    }
                }
            GemPixel& out = raster[static_cast<std::size_t>(py) * size + px];
            out.coverage = static_cast<double>(kAll - outside) / kAll;
            if (outside * 100 >= kAll * 62) {
                out.role = GemRole::Background;
            } else if (outside * 100 >= kAll * 38) {
                out.role = GemRole::Smoothing;
            } else if ((outside + inBand) * 100 >= kAll * 45) {
                out.role = GemRole::Outline;
            } else {
                out.role = GemRole::Inside;
                int best = -1;
                for (auto& f : facets)
                    if (f.second > best) {
                        best = f.second;
                        out.colour = f.first;
                    }
            }
        }

    // Close the outline: an inner pixel that touches the background, a smoothing pixel or the
    // square's edge side-on becomes outline, so every straight path in from outside meets black.
    auto roleAt = [&](const std::vector<GemPixel>& r, int x, int y) {
        return r[static_cast<std::size_t>(y) * size + x].role;
    };
    auto open = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size)
            return true;
        GemRole r = roleAt(raster, x, y);
        return r == GemRole::Background || r == GemRole::Smoothing;
    };
    std::vector<GemPixel> closed = raster;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (roleAt(raster, x, y) == GemRole::Inside &&
                (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1)))
                closed[static_cast<std::size_t>(y) * size + x].role = GemRole::Outline;

    if (ownView) {
        auto outlined = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < size && y < size &&
                   roleAt(closed, x, y) == GemRole::Outline;
        };
        for (auto [x, y] : gem.softened)
            if (x >= 0 && y >= 0 && x < size && y < size &&
                roleAt(closed, x, y) == GemRole::Background &&
                (outlined(x - 1, y) || outlined(x + 1, y) || outlined(x, y - 1) ||
                 outlined(x, y + 1)))
                closed[static_cast<std::size_t>(y) * size + x].role = GemRole::Smoothing;
    }
    return closed;
}

void PaintGem(Picture& picture, int x0, int y0, const GemShape& gem) {
    std::vector<GemPixel> raster = RasteriseGem(gem, kSquare, gem.outline);
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x) {
            std::uint32_t& out = picture.at(x0 + x, y0 + y);
            const GemPixel& g = raster[static_cast<std::size_t>(y) * kSquare + x];
            switch (g.role) {
            case GemRole::Background:
                break;
            case GemRole::Smoothing:
                out = kSmoothingGrey;
                break;
            case GemRole::Outline:
                out = 0x000000;
                break;
            case GemRole::Inside:
                out = g.colour;
                break;
            }
        }
}

} // namespace vantrel::tilegen
