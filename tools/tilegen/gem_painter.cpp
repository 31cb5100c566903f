// gem_painter.cpp: the supersampling rasteriser behind every gem square.
#include "gem_painter.h"

#include <array>
#include <utility>
#include <vector>

namespace vantrel::tilegen {
namespace {

constexpr int kSamples = 8; // per pixel side
constexpr int kAll = kSamples * kSamples;

enum class Role { Background, Smoothing, Outline, Inside };

} // namespace

void PaintGem(Picture& picture, int x0, int y0, const GemShape& gem) {
    std::array<Role, kSquare * kSquare> role{};
    std::array<std::uint32_t, kSquare * kSquare> colour{};

    for (int py = 0; py < kSquare; ++py)
        for (int px = 0; px < kSquare; ++px) {
            int outside = 0, band = 0;
            std::vector<std::pair<std::uint32_t, int>> facets;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vec p{px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples};
                    double d = gem.edge(p);
                    if (d > 0) {
                        ++outside;
                    } else if (d > -gem.outline) {
                        ++band;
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
            int i = py * kSquare + px;
            if (outside * 100 >= kAll * 62) {
                role[i] = Role::Background;
            } else if (outside * 100 >= kAll * 38) {
                role[i] = Role::Smoothing;
            } else if ((outside + band) * 100 >= kAll * 45) {
                role[i] = Role::Outline;
            } else {
                role[i] = Role::Inside;
                int best = -1;
                for (auto& f : facets)
                    if (f.second > best) {
                        best = f.second;
                        colour[i] = f.first;
                    }
            }
        }

    // Close the outline: an inner pixel that touches the background, a smoothing pixel or the
    // square's edge side-on becomes outline, so every straight path in from outside meets black.
    auto open = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kSquare || y >= kSquare)
            return true;
        Role r = role[y * kSquare + x];
        return r == Role::Background || r == Role::Smoothing;
    };
    std::array<Role, kSquare* kSquare> closed = role;
    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x)
            if (role[y * kSquare + x] == Role::Inside &&
                (open(x - 1, y) || open(x + 1, y) || open(x, y - 1) || open(x, y + 1)))
                closed[y * kSquare + x] = Role::Outline;

    auto outline = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSquare && y < kSquare &&
               closed[y * kSquare + x] == Role::Outline;
    };
    for (auto [x, y] : gem.softened)
        if (x >= 0 && y >= 0 && x < kSquare && y < kSquare &&
            closed[y * kSquare + x] == Role::Background &&
            (outline(x - 1, y) || outline(x + 1, y) || outline(x, y - 1) || outline(x, y + 1)))
            closed[y * kSquare + x] = Role::Smoothing;

    for (int y = 0; y < kSquare; ++y)
        for (int x = 0; x < kSquare; ++x) {
            std::uint32_t& out = picture.at(x0 + x, y0 + y);
            switch (closed[y * kSquare + x]) {
            case Role::Background:
                break;
            case Role::Smoothing:
                out = kSmoothingGrey;
                break;
            case Role::Outline:
                out = 0x000000;
                break;
            case Role::Inside:
                out = colour[y * kSquare + x];
                break;
            }
        }
}

} // namespace vantrel::tilegen
