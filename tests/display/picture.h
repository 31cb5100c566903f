// picture.h: plain pixel pictures (0x00RRGGBB, row 0 at the top) in which the tests compose the
// frames they expect, square by square, independently of the painters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::testing {

inline constexpr std::uint32_t kWhite = 0x00FFFFFF;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = kWhite)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // The w x h rectangle of `source` at (sx, sy) put at (dx, dy), clipped to both pictures, the
    // way a SRCCOPY copy behaves; with `invert` the pixels are combined by exclusive-or.
    void Copy(const Picture& source, int sx, int sy, int w, int h, int dx, int dy,
              bool exclusiveOr = false);
    void Fill(int left, int top, int right, int bottom, std::uint32_t colour);
    // The part (left, top)-(right, bottom) as a picture of its own.
    Picture Part(int left, int top, int right, int bottom) const;
};

// Where two pictures of one size differ: empty when they agree, otherwise the number of
// differing pixels, their bounding box and the first one, for a readable failure.
std::string Difference(const Picture& expected, const Picture& actual);
// As Difference, but only inside (left, top)-(right, bottom).
std::string DifferenceIn(const Picture& expected, const Picture& actual, int left, int top,
                         int right, int bottom);

// Pseudo-random pixels, different from white and from every picture of the strip almost surely,
// so that any copy a frame makes over them shows.
Picture Noise(int width, int height, std::uint32_t seed);

} // namespace vantrel::testing
