// geometry.h: the plane geometry the gem drawings are built from: points, convex polygons,
// signed distances and insets. Pure arithmetic (no trigonometry), so every build draws alike.
#pragma once

#include <vector>

namespace vantrel::tilegen {

struct Vec {
    double x, y;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
inline double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double Length(Vec a);
Vec Normalised(Vec a);

// A convex polygon, vertices clockwise on screen (y grows downward).
using Polygon = std::vector<Vec>;

bool Contains(const Polygon& poly, Vec p);
// Euclidean distance to the boundary, negative inside.
double SignedDistance(const Polygon& poly, Vec p);
// The polygon whose every edge lies `by` further inside (a convex polygon stays convex).
Polygon Inset(const Polygon& poly, double by);
// Outward unit normal of edge i (from vertex i to vertex i + 1).
Vec EdgeNormal(const Polygon& poly, int i);

// The light falls from the upper left; this is the direction towards it.
Vec TowardsLight();

} // namespace vantrel::tilegen
