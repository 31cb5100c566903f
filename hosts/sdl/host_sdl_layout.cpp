// host_sdl_layout.cpp: the desktop window's geometry and the nearest-neighbour scaling of the
// screen. Pure arithmetic over the buffers it is given; calls nothing.
#include "hosts/host_sdl_layout.h"

#include "hosts/host.h"

#include <algorithm>
#include <cstring>

namespace vantrel::sdl {

namespace {

// Places the picture in the window and converts between screen pixels and drawable pixels in both
// directions. ComputeLayout reduces the window and drawable sizes to one Layout, which the mapping
// and drawing functions then read. DrawableRect bounds what ScaleScreen and FillMargins write.
// Nothing is kept between calls, so the layout passed in must match the buffer being drawn.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Rounds towards minus infinity (b > 0), so points left of the picture map left of column 0.
long long FloorDiv(long long a, long long b) {
    // C++ division truncates towards zero, so -1 / 3 is 0; the remainder and the sign then lower
    // it to -1. Otherwise a point just left of the picture would count as column 0.
    long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

int ChooseScale(int requested, int usableWidth, int usableHeight) {
    if (requested > 0) {
        // A requested factor is not checked against the usable area.
        return requested;
    }
    // Needed sizes grow with the factor, so the last one that fits is the largest. Factor 1 stands
    // even when it does not fit either.
    int best = 1;
    for (int factor = 2; factor <= kMaxDefaultScale; ++factor) {
        if (kScreenWidth * factor <= usableWidth &&
            kScreenHeight * factor <= usableHeight - kDecorationAllowance) {
            best = factor;
        }
    }
    return best;
}

Layout ComputeLayout(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    Layout layout;
    // MapToScreen divides by the window sizes, so they are at least 1. A drawable size may be 0:
    // the factor is then 1 and every clipped rectangle comes out empty.
    layout.windowWidth = std::max(windowWidth, 1);
    layout.windowHeight = std::max(windowHeight, 1);
    layout.drawableWidth = std::max(drawableWidth, 0);
    layout.drawableHeight = std::max(drawableHeight, 0);
    layout.factor = std::max(
        1, std::min(layout.drawableWidth / kScreenWidth, layout.drawableHeight / kScreenHeight));
    // A leftover of 5 pixels puts 2 on the left and 3 on the right. When the drawable is 5 pixels
    // too narrow, the result is -3 and the picture is cropped on both sides.
    layout.left =
        static_cast<int>(FloorDiv(layout.drawableWidth - kScreenWidth * layout.factor, 2));
    layout.top =
        static_cast<int>(FloorDiv(layout.drawableHeight - kScreenHeight * layout.factor, 2));
    return layout;
}

// With 400 points over 800 pixels, point 100 becomes pixel 200; with left 20 and factor 3 that is
// screen column (200 - 20) / 3 = 60. The products are taken in long long so that they cannot
// overflow int.
ScreenPoint MapToScreen(const Layout& layout, int windowX, int windowY) {
    // Points to pixels first: on a high-density screen one point covers several pixels.
    long long px =
        FloorDiv(static_cast<long long>(windowX) * layout.drawableWidth, layout.windowWidth);
    long long py =
        FloorDiv(static_cast<long long>(windowY) * layout.drawableHeight, layout.windowHeight);
    long long sx = FloorDiv(px - layout.left, layout.factor);
    long long sy = FloorDiv(py - layout.top, layout.factor);
    ScreenPoint point;
    point.onScreen = sx >= 0 && sx < kScreenWidth && sy >= 0 && sy < kScreenHeight;
    point.x = static_cast<int>(std::clamp<long long>(sx, 0, kScreenWidth - 1));
    point.y = static_cast<int>(std::clamp<long long>(sy, 0, kScreenHeight - 1));
    return point;
}

PixelRect DrawableRect(const Layout& layout, PixelRect screenRect) {
    PixelRect screen = Intersect(screenRect, PixelRect{0, 0, kScreenWidth, kScreenHeight});
    if (screen.Empty()) {
        return PixelRect{};
    }
    PixelRect scaled{
        layout.left + screen.left * layout.factor, layout.top + screen.top * layout.factor,
        layout.left + screen.right * layout.factor, layout.top + screen.bottom * layout.factor};
    // The scaled rectangle can start below 0 when the picture is larger than the drawable; this
    // clip keeps the writers inside their buffer.
    return Intersect(scaled, PixelRect{0, 0, layout.drawableWidth, layout.drawableHeight});
}

PixelRect ScaleScreen(const Layout& layout, const std::uint32_t* screen, PixelRect dirty,
                      std::uint32_t* target, int pitch) {
    PixelRect out = DrawableRect(layout, dirty);
    if (out.Empty() || screen == nullptr || target == nullptr || pitch < layout.drawableWidth) {
        return PixelRect{};
    }
    const int factor = layout.factor;
    for (int y = out.top; y < out.bottom; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
        int sy = (y - layout.top) / factor;
        // A run of `factor` rows shows the same screen row: build the first, copy the rest.
        if (y > out.top && (y - layout.top) % factor != 0) {
            // At factor 3 the first row of a run is built and the next two each copy the row
            // directly above, one pitch back. Only the columns in out are copied, as this call has
            // not written the others. At factor 1 the remainder is always 0, so every row is
            // built.
            std::memcpy(row + out.left, row - pitch + out.left,
                        static_cast<std::size_t>(out.right - out.left) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* src = screen + static_cast<std::ptrdiff_t>(sy) * kScreenWidth;
        for (int x = out.left; x < out.right; ++x) {
            // x never lies left of the scaled picture, so the difference is not negative and plain
            // division is enough here.
            row[x] = src[(x - layout.left) / factor];
        }
    }
    return out;
}

void FillMargins(const Layout& layout, std::uint32_t* target, int pitch) {
    if (target == nullptr || pitch < layout.drawableWidth) {
        return;
    }
    // This is the same clipped rectangle ScaleScreen fills for the whole screen, so margins and
    // picture meet without a gap or an overlap.
    PixelRect picture = DrawableRect(layout, PixelRect{0, 0, kScreenWidth, kScreenHeight});
    for (int y = 0; y < layout.drawableHeight; ++y) {
        std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
        if (picture.Empty() || y < picture.top || y >= picture.bottom) {
            std::fill(row, row + layout.drawableWidth, kWhite);
            continue;
        }
        // Clipping keeps left at 0 or more and right within the drawable, so where the picture
        // covers the full width both fills are empty.
        std::fill(row, row + picture.left, kWhite);
        std::fill(row + picture.right, row + layout.drawableWidth, kWhite);
    }
}

} // namespace vantrel::sdl
