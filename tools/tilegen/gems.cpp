// gems.cpp: each gem as an outer edge plus a facet map; colours are web-safe ramps, light first.
// Facets facing the upper left take the light end of their ramp, those facing the lower right the
// dark end.
#include "gems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vantrel::tilegen {
namespace {

using Ramp = std::vector<std::uint32_t>;

const Vec kCentre{15, 15};

// Picks from a light-to-dark ramp by how squarely a face with outward normal n meets the light.
std::uint32_t Lit(const Ramp& ramp, Vec n) {
    double b = Dot(Normalised(n), TowardsLight()); // 1 facing the light, -1 facing away
    int last = static_cast<int>(ramp.size()) - 1;
    int i = static_cast<int>(std::lround((1 - b) / 2 * last));
    return ramp[std::clamp(i, 0, last)];
}

// A pixel and its mirror images across the square's two middle lines.
std::vector<std::pair<int, int>> Mirrored(std::initializer_list<std::pair<int, int>> pixels) {
    std::vector<std::pair<int, int>> out;
    for (auto [x, y] : pixels)
        for (auto [mx, my] : {std::pair{x, y}, {29 - x, y}, {x, 29 - y}, {29 - x, 29 - y}})
            out.push_back({mx, my});
    return out;
}

// Which ring facet between an outer and an inner polygon of equal vertex count holds p: the
// quadrilateral on outer edge i. -1 when p lies in neither ring nor table.
int RingFacet(const Polygon& outer, const Polygon& inner, Vec p) {
    int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (Contains(Polygon{outer[i], outer[j], inner[j], inner[i]}, p))
            return i;
    }
    return -1;
}

// Orange hexagon, corners up and down: a hexagonal table ringed by six bevels.
GemShape Hexagon() {
    Polygon outer{{15, 0}, {29, 7}, {29, 23}, {15, 30}, {1, 23}, {1, 7}};
    Polygon inner{{15, 8}, {21, 11}, {21, 19}, {15, 22}, {9, 19}, {9, 11}};
    static const Ramp bevels{0xffcc66, 0xff9933, 0xff9900, 0xcc6600, 0x993300};
    GemShape g;
    g.softened = Mirrored({{13, 0}, {1, 6}});
    g.edge = [outer](Vec p) { return SignedDistance(outer, p); };
    g.facet = [outer, inner](Vec p) -> std::uint32_t {
        if (Contains(inner, p)) {
            // A glint in the table's upper left, kept off its rim so the table stays whole.
            bool glint = SignedDistance(inner, p) < -1.4 && (p.x - 9) + (p.y - 11) * 1.2 < 6.5;
            return glint ? 0xffcc66 : 0xff9900;
        }
        int i = RingFacet(outer, inner, p);
        return Lit(bevels, EdgeNormal(outer, i < 0 ? 0 : i));
    };
    return g;
}

// White pearl: a ball with a pale highlight arc upper left and a grey crescent lower right.
GemShape Pearl() {
    GemShape g;
    g.edge = [](Vec p) { return Length(p - kCentre) - 14; };
    g.facet = [](Vec p) -> std::uint32_t {
        if (Length(p - Vec{12.6, 12.6}) > 13.4)
            return Length(p - Vec{11.4, 11.4}) > 15.6 ? 0x999999 : 0xcccccc;
        Vec r = p - Vec{14.2, 14.2};
        double len = Length(r);
        if (len > 7.2 && len < 9.0 && Dot(r * (1 / len), TowardsLight()) > 0.72)
            return 0xcccccc;
        return 0xffffff;
    };
    return g;
}

// Yellow square on its corner, quartered by a vertical and a horizontal cut.
GemShape Rhombus() {
    // Edges through the middle of pixels so that the sides step as clean single-pixel stairs.
    Polygon outer{{15, 0.5}, {29.5, 15}, {15, 29.5}, {0.5, 15}};
    GemShape g;
    g.softened = Mirrored({{14, 0}, {0, 14}});
    g.outline = 1.0;
    g.edge = [outer](Vec p) { return SignedDistance(outer, p); };
    g.facet = [](Vec p) -> std::uint32_t {
        bool left = p.x < 15, top = p.y < 15;
        if (top && left)
            return p.x + p.y < 20.5 && p.x + p.y > 17.5 && p.x > 6 && p.y > 6 ? 0xffffcc : 0xffff99;
        if (top)
            return 0xffff00;
        if (left)
            return 0xcccc00;
        return 0x999900;
    };
    return g;
}

// Purple triangle with rounded corners: a light violet triangle inside a blue-violet band.
GemShape Triangle() {
    const double round = 2.5;
    // Sides at an exact 2:1 slope step cleanly; the apex sits above the square so that, once
    // rounded, it comes down near the top row, and the rounding keeps the base inside.
    Polygon outer{{15, -1}, {30, 29}, {0, 29}};
    Polygon core = Inset(outer, round);
    Polygon inner = Inset(outer, 4.5);
    static const Ramp band{0x9966ff, 0x6633ff, 0x6633cc, 0x330099};
    GemShape g;
    g.edge = [core, round](Vec p) { return SignedDistance(core, p) - round; };
    g.facet = [outer, inner](Vec p) -> std::uint32_t {
        if (Contains(inner, p))
            return SignedDistance(inner, p) > -1.5 && p.x < 15.5 && p.y < 24 ? 0xccccff : 0xcc99ff;
        int i = RingFacet(outer, inner, p);
        return Lit(band, EdgeNormal(outer, i < 0 ? 1 : i));
    };
    return g;
}

// Red step-cut square: corners clipped, rectangular steps in a grid round a central table.
GemShape StepCut() {
    Polygon outer{{4.5, 1},   {25.5, 1}, {29, 4.5}, {29, 25.5},
                  {25.5, 29}, {4.5, 29}, {1, 25.5}, {1, 4.5}};
    static const Ramp reds{0xff9999, 0xff6666, 0xff3333, 0xff0000, 0xcc0000, 0x990000};
    GemShape g;
    g.softened = Mirrored({{3, 1}, {1, 3}});
    g.outline = 1.0;
    g.edge = [outer](Vec p) { return SignedDistance(outer, p); };
    g.facet = [](Vec p) -> std::uint32_t {
        // Steps 2..7 and 7..11 on each side round the table 11..19: a 5 x 5 grid of rectangles.
        auto band = [](double v) {
            if (v < 7)
                return -2;
            if (v < 11)
                return -1;
            if (v < 19)
                return 0;
            if (v < 23)
                return 1;
            return 2;
        };
        // Tones (0 lightest) by grid cell. The outer steps face the light on the top and left;
        // the inner steps, seen through the stone, are dark above and light below the table.
        static const int kTone[5][5] = {
            {0, 1, 1, 1, 2}, //
            {1, 4, 4, 3, 4}, //
            {1, 4, 3, 2, 4}, //
            {1, 3, 2, 2, 4}, //
            {3, 5, 5, 5, 5}, //
        };
        int sx = band(p.x), sy = band(p.y);
        if (sx == 0 && sy == 0 && p.x + p.y < 25)
            return reds[2]; // the table's glint
        return reds[kTone[sy + 2][sx + 2]];
    };
    return g;
}

// Light blue brilliant from the side: flat table, pale crown facets, pavilion to a point.
GemShape Brilliant() {
    Polygon outer{{8.5, 1}, {21.5, 1}, {29, 8.5}, {29, 10}, {15, 29.5}, {1, 10}, {1, 8.5}};
    GemShape g;
    g.outline = 1.0;
    g.edge = [outer](Vec p) { return SignedDistance(outer, p); };
    g.facet = [](Vec p) -> std::uint32_t {
        const double girdle = 9;
        if (p.y < girdle) {
            // Zig-zag of crown facets between the table (y 1) and the girdle.
            static const Polygon crown[] = {{{1, 9}, {8, 1}, {11, 9}},
                                            {{8, 1}, {15, 1}, {11, 9}},
                                            {{11, 9}, {15, 1}, {19, 9}},
                                            {{15, 1}, {22, 1}, {19, 9}},
                                            {{19, 9}, {22, 1}, {29, 9}}};
            static const std::uint32_t tone[] = {0xccffff, 0x99ffff, 0xccffff, 0x99ccff, 0x99ccff};
            for (int i = 0; i < 5; ++i)
                if (Contains(crown[i], p))
                    return tone[i];
            return p.x < 15 ? 0xccffff : 0x99ccff;
        }
        // Pavilion facets fan out from the point at the bottom.
        Vec tip{15, 29.5};
        auto leftOf = [&](double gx) { return Cross(Vec{gx, girdle} - tip, p - tip) < 0; };
        if (leftOf(8))
            return 0x99ccff;
        if (leftOf(15))
            return 0x66ccff;
        if (leftOf(22))
            return 0x3399ff;
        return 0x0066cc;
    };
    return g;
}

// Green octagon: a light square table ringed by four trapezoids.
GemShape Octagon() {
    Polygon outer{{7.5, 1},   {22.5, 1}, {29, 7.5}, {29, 22.5},
                  {22.5, 29}, {7.5, 29}, {1, 22.5}, {1, 7.5}};
    GemShape g;
    g.softened = Mirrored({{6, 1}, {1, 6}});
    g.outline = 1.0;
    g.edge = [outer](Vec p) { return SignedDistance(outer, p); };
    g.facet = [](Vec p) -> std::uint32_t {
        if (p.x > 9.5 && p.x < 20.5 && p.y > 9.5 && p.y < 20.5)
            return p.x + p.y < 25 && (p.x < 12 || p.y < 12) ? 0xccff99 : 0xccff66;
        Vec d = p - kCentre;
        if (std::abs(d.y) >= std::abs(d.x))
            return d.y < 0 ? 0x66cc33 : 0x006600;
        return d.x < 0 ? 0x339933 : 0x009900;
    };
    return g;
}

} // namespace

GemShape GemFor(int kind) {
    switch (kind) {
    case 1:
        return Hexagon();
    case 2:
        return Pearl();
    case 3:
        return Rhombus();
    case 4:
        return Triangle();
    case 5:
        return StepCut();
    case 6:
        return Brilliant();
    default:
        return Octagon();
    }
}

} // namespace vantrel::tilegen
