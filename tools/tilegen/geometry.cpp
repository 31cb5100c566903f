// geometry.cpp: distances and insets for convex polygons.
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::tilegen {

double Length(Vec a) {
    return std::sqrt(Dot(a, a));
}

Vec Normalised(Vec a) {
    return a * (1.0 / Length(a));
}

bool Contains(const Polygon& poly, Vec p) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec a = poly[i], b = poly[(i + 1) % n];
        if (Cross(b - a, p - a) < 0)
            return false;
    }
    return true;
}

double SignedDistance(const Polygon& poly, Vec p) {
    std::size_t n = poly.size();
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < n; ++i) {
        Vec a = poly[i], b = poly[(i + 1) % n];
        Vec ab = b - a;
        double t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0, 1.0);
        best = std::min(best, Length(p - (a + ab * t)));
    }
    return Contains(poly, p) ? -best : best;
}

Vec EdgeNormal(const Polygon& poly, int i) {
    Vec a = poly[i], b = poly[(i + 1) % poly.size()];
    Vec d = Normalised(b - a);
    return {d.y, -d.x};
}

Polygon Inset(const Polygon& poly, double by) {
    std::size_t n = poly.size();
    Polygon out;
    for (std::size_t i = 0; i < n; ++i) {
        // Intersect the shifted lines of the edges before and after vertex i.
        int prev = static_cast<int>((i + n - 1) % n), cur = static_cast<int>(i);
        Vec n0 = EdgeNormal(poly, prev), n1 = EdgeNormal(poly, cur);
        Vec a0 = poly[prev] - n0 * by, d0 = poly[i] - poly[prev];
        Vec a1 = poly[i] - n1 * by, d1 = poly[(i + 1) % n] - poly[i];
        double t = Cross(a1 - a0, d1) / Cross(d0, d1);
        out.push_back(a0 + d0 * t);
    }
    return out;
}

Vec TowardsLight() {
    return Normalised({-1, -1.15});
}

} // namespace vantrel::tilegen
