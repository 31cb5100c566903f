// icon.cpp: both icon images: grey frame, dark blue title bar, white client with red marks.
#include "icon.h"

#include <cstdlib>

namespace vantrel::tilegen {

const std::array<std::uint32_t, 16> kIconPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

namespace {

enum Colour : std::uint8_t {
    kBlackIx = 0,
    kMaroon = 1,
    kNavy = 4,
    kSilver = 7,
    kGrey = 8,
    kRed = 9,
    kWhiteIx = 15
};

struct Canvas {
    IconImage im;
    explicit Canvas(int size) {
        im.size = size;
        im.pixels.assign(size * size, kBlackIx);
        im.transparent.assign(size * size, true);
    }
    void Set(int x, int y, std::uint8_t c) {
        im.pixels[y * im.size + x] = c;
        im.transparent[y * im.size + x] = false;
    }
    void Box(int x0, int y0, int x1, int y1, std::uint8_t c) { // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, c);
    }
    // A raised grey frame: light on the top and left, dark on the bottom and right.
    void Frame(int x0, int y0, int x1, int y1) {
        Box(x0, y0, x1, y1, kSilver);
        Box(x0, y0, x1, y0, kWhiteIx);
        Box(x0, y0, x0, y1, kWhiteIx);
        Box(x0, y1, x1, y1, kBlackIx);
        Box(x1, y0, x1, y1, kBlackIx);
        Box(x0 + 1, y1 - 1, x1 - 1, y1 - 1, kGrey);
        Box(x1 - 1, y0 + 1, x1 - 1, y1 - 1, kGrey);
    }
};

IconImage Large() {
    Canvas c(32);
    c.Frame(1, 2, 30, 29);
    c.Box(3, 4, 27, 8, kNavy);
    c.Box(23, 5, 26, 7, kSilver); // close box
    c.Box(3, 10, 27, 26, kWhiteIx);
    c.Box(3, 10, 27, 10, kGrey); // the client's sunken top edge
    // A red diamond in the client area, its lower right side in dark red.
    const int cx = 15, cy = 18, r = 6;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            int d = std::abs(x - cx) + std::abs(y - cy);
            if (d <= r)
                c.Set(x, y, d == r && x >= cx && y >= cy ? kMaroon : kRed);
        }
    return c.im;
}

IconImage Small() {
    Canvas c(16);
    c.Frame(0, 1, 15, 14);
    c.Box(2, 3, 13, 4, kNavy);
    c.Box(2, 6, 13, 12, kWhiteIx);
    // Two red lines crossing in the client area.
    for (int i = 0; i <= 6; ++i) {
        c.Set(4 + i, 6 + i, kRed);
        c.Set(10 - i, 6 + i, kRed);
    }
    return c.im;
}

} // namespace

std::vector<IconImage> DrawIcons() {
    return {Large(), Small()};
}

} // namespace vantrel::tilegen
