// host_sdl_layout_test.cpp: the desktop host's pure parts: the choice of factor, the picture's
// place in a resized or high-density window, the mapping of pointer positions back to screen
// pixels, the nearest-neighbour copy, the frame pacing and the key table.
#include <vantrel/host.h>

#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantrel::sdl {
namespace {

struct ScaleCase {
    int requested, usableWidth, usableHeight, expected;
};

TEST(ChooseScale, PicksTheLargestWholeFactorThatFitsWithItsDecorations) {
    const ScaleCase cases[] = {
        {0, 1920, 1040, 3}, // a 1080p desktop with a panel: 966 + frame fits, 1288 does not
        {0, 2560, 1400, 4}, // 1288 + 40 fits
        {0, 3840, 2120, 4}, // never more than 4 by default
        {0, 1920, 1327, 3}, // 1288 + 40 = 1328 is one pixel too many
        {0, 1920, 1328, 4}, //   ... and exactly enough
        {0, 959, 2000, 3},  // the width decides: 960 does not fit
        {0, 800, 600, 1},   // 644 + 40 does not fit: factor 1
        {0, 100, 100, 1},   // a screen smaller than the picture still gets factor 1
        {0, 0, 0, 1},       // no usable area reported
        {2, 800, 600, 2},   // a requested factor wins even when it does not fit
        {5, 1920, 1080, 5}, // and may be above the default's limit
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(ChooseScale(c.requested, c.usableWidth, c.usableHeight), c.expected)
            << c.requested << " " << c.usableWidth << "x" << c.usableHeight;
    }
}

struct LayoutCase {
    int ww, wh, dw, dh;
    int factor, left, top;
};

TEST(ComputeLayout, KeepsAWholeFactorCentredInTheDrawable) {
    const LayoutCase cases[] = {
        {480, 644, 480, 644, 2, 0, 0},      // exactly the picture at 2x
        {500, 700, 500, 700, 2, 10, 28},    // bigger window: same factor, centred
        {719, 965, 719, 965, 2, 119, 160},  // one pixel short of 3x each way
        {720, 965, 720, 965, 2, 120, 160},  // wide enough, but 965 < 966: still 2
        {720, 966, 720, 966, 3, 0, 0},      // now 3
        {1000, 700, 1000, 700, 2, 260, 28}, // wide window: height decides
        {481, 645, 481, 645, 2, 0, 0},      // odd margins round down to the left and top
        {483, 647, 483, 647, 2, 1, 1},
        {480, 644, 960, 1288, 4, 0, 0},    // high density: the drawable's pixels decide
        {200, 300, 200, 300, 1, -20, -11}, // smaller than the picture: factor 1, clipped
    };
    for (const LayoutCase& c : cases) {
        Layout layout = ComputeLayout(c.ww, c.wh, c.dw, c.dh);
        EXPECT_EQ(layout.factor, c.factor) << c.dw << "x" << c.dh;
        EXPECT_EQ(layout.left, c.left) << c.dw << "x" << c.dh;
        EXPECT_EQ(layout.top, c.top) << c.dw << "x" << c.dh;
    }
}

struct MapCase {
    int ww, wh, dw, dh;
    int x, y;
    int sx, sy;
    bool onScreen;
};

TEST(MapToScreen, InvertsScaleCentringAndDensity) {
    const MapCase cases[] = {
        {480, 644, 480, 644, 0, 0, 0, 0, true},
        {480, 644, 480, 644, 1, 1, 0, 0, true}, // both pixels of a 2x block
        {480, 644, 480, 644, 2, 3, 1, 1, true},
        {480, 644, 480, 644, 479, 643, 239, 321, true},
        {480, 644, 480, 644, 480, 644, 239, 321, false}, // past the edge: clamped, not on screen
        {500, 700, 500, 700, 10, 28, 0, 0, true},        // centred: the margin is taken off
        {500, 700, 500, 700, 9, 28, 0, 0, false},        // the white margin is no screen
        {500, 700, 500, 700, 9, 27, 0, 0, false},
        {500, 700, 500, 700, 100, 100, 45, 36, true},
        {480, 644, 960, 1288, 100, 100, 50, 50, true}, // high density: points are 2 pixels
        {480, 644, 960, 1288, 479, 643, 239, 321, true},
        {480, 644, 480, 644, -1, -1, 0, 0, false}, // a drag that left the window, clamped
        {480, 644, 480, 644, -3, 700, 0, 321, false},
        {480, 644, 480, 644, 5000, -5000, 239, 0, false},
    };
    for (const MapCase& c : cases) {
        Layout layout = ComputeLayout(c.ww, c.wh, c.dw, c.dh);
        ScreenPoint p = MapToScreen(layout, c.x, c.y);
        EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y << " in " << c.dw << "x" << c.dh;
        EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y << " in " << c.dw << "x" << c.dh;
        EXPECT_EQ(p.onScreen, c.onScreen) << c.x << "," << c.y << " in " << c.dw << "x" << c.dh;
    }
}

TEST(MapToScreen, EveryPixelOfAScaledPictureMapsToTheScreenPixelDrawnThere) {
    Layout layout = ComputeLayout(731, 1000, 731, 1000); // factor 3, odd margins
    ASSERT_EQ(layout.factor, 3);
    for (int y = 0; y < layout.drawableHeight; y += 7) {
        for (int x = 0; x < layout.drawableWidth; x += 5) {
            ScreenPoint p = MapToScreen(layout, x, y);
            bool inside = x >= layout.left && x < layout.left + kScreenWidth * 3 &&
                          y >= layout.top && y < layout.top + kScreenHeight * 3;
            ASSERT_EQ(p.onScreen, inside) << x << "," << y;
            if (inside) {
                ASSERT_EQ(p.x, (x - layout.left) / 3);
                ASSERT_EQ(p.y, (y - layout.top) / 3);
            }
        }
    }
}

// A screen where every pixel names its own place, so a wrong source pixel shows.
std::vector<std::uint32_t> NumberedScreen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
                static_cast<std::uint32_t>(y << 8 | x) + 1;
        }
    }
    return screen;
}

// A target with a guard band after every row and after the end, to catch stray writes.
struct Target {
    Target(int w, int h, int guard) : width(w), height(h), pitch(w + guard) {
        pixels.assign(static_cast<std::size_t>(pitch) * h + guard, kCanary);
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
    bool GuardsIntact() const {
        for (int y = 0; y < height; ++y) {
            for (int x = width; x < pitch; ++x) {
                if (At(x, y) != kCanary) {
                    return false;
                }
            }
        }
        for (std::size_t i = static_cast<std::size_t>(pitch) * height; i < pixels.size(); ++i) {
            if (pixels[i] != kCanary) {
                return false;
            }
        }
        return true;
    }
    static constexpr std::uint32_t kCanary = 0xDEADBEEF;
    int width, height, pitch;
    std::vector<std::uint32_t> pixels;
};

TEST(ScaleScreen, EveryTargetPixelShowsItsScreenPixelAndTheMarginsAreWhite) {
    std::vector<std::uint32_t> screen = NumberedScreen();
    Target target(751, 1000, 9); // factor 3, margins 15/17 and 17
    Layout layout = ComputeLayout(target.width, target.height, target.width, target.height);
    ASSERT_EQ(layout.factor, 3);
    FillMargins(layout, target.pixels.data(), target.pitch);
    PixelRect written = ScaleScreen(layout, screen.data(), PixelRect{0, 0, 240, 322},
                                    target.pixels.data(), target.pitch);
    EXPECT_EQ(written.left, layout.left);
    EXPECT_EQ(written.top, layout.top);
    EXPECT_EQ(written.right, layout.left + 720);
    EXPECT_EQ(written.bottom, layout.top + 966);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            int sx = x - layout.left;
            int sy = y - layout.top;
            bool inside = sx >= 0 && sx < 720 && sy >= 0 && sy < 966;
            std::uint32_t want =
                inside ? screen[static_cast<std::size_t>(sy / 3) * kScreenWidth + sx / 3]
                       : 0x00FFFFFFu;
            ASSERT_EQ(target.At(x, y), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(target.GuardsIntact());
}

TEST(ScaleScreen, ADirtyRectangleTouchesOnlyItsScaledBlock) {
    std::vector<std::uint32_t> screen = NumberedScreen();
    Target target(480, 644, 4);
    Layout layout = ComputeLayout(480, 644, 480, 644);
    PixelRect written = ScaleScreen(layout, screen.data(), PixelRect{30, 60, 61, 62},
                                    target.pixels.data(), target.pitch);
    EXPECT_EQ(written.left, 60);
    EXPECT_EQ(written.top, 120);
    EXPECT_EQ(written.right, 122);
    EXPECT_EQ(written.bottom, 124);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            bool inside = x >= 60 && x < 122 && y >= 120 && y < 124;
            std::uint32_t want =
                inside ? screen[static_cast<std::size_t>(y / 2) * kScreenWidth + x / 2]
                       : Target::kCanary;
            ASSERT_EQ(target.At(x, y), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(target.GuardsIntact());
}

TEST(ScaleScreen, StaysInsideATargetSmallerThanThePictureAndRefusesBadInput) {
    std::vector<std::uint32_t> screen = NumberedScreen();
    Target target(200, 300, 3);
    Layout layout = ComputeLayout(200, 300, 200, 300); // picture hangs over every edge
    FillMargins(layout, target.pixels.data(), target.pitch);
    PixelRect written = ScaleScreen(layout, screen.data(), PixelRect{-50, -50, 1000, 1000},
                                    target.pixels.data(), target.pitch);
    EXPECT_EQ(written.left, 0);
    EXPECT_EQ(written.top, 0);
    EXPECT_EQ(written.right, 200);
    EXPECT_EQ(written.bottom, 300);
    EXPECT_EQ(target.At(0, 0), screen[11 * kScreenWidth + 20]);
    EXPECT_TRUE(target.GuardsIntact());

    Target untouched(480, 644, 2);
    Layout fits = ComputeLayout(480, 644, 480, 644);
    EXPECT_TRUE(ScaleScreen(fits, screen.data(), PixelRect{300, 0, 400, 10},
                            untouched.pixels.data(),
                            untouched.pitch)
                    .Empty()); // wholly off the screen
    EXPECT_TRUE(ScaleScreen(fits, screen.data(), PixelRect{10, 10, 5, 20}, untouched.pixels.data(),
                            untouched.pitch)
                    .Empty()); // inverted
    EXPECT_TRUE(ScaleScreen(fits, nullptr, PixelRect{0, 0, 240, 322}, untouched.pixels.data(),
                            untouched.pitch)
                    .Empty());
    EXPECT_TRUE(ScaleScreen(fits, screen.data(), PixelRect{0, 0, 240, 322}, untouched.pixels.data(),
                            100)
                    .Empty()); // a pitch shorter than a row
    for (std::uint32_t p : untouched.pixels) {
        ASSERT_EQ(p, Target::kCanary);
    }
}

TEST(VirtualKeyFor, GivesThePlatformsCodes) {
    struct KeyCase {
        SDL_Keycode key;
        unsigned vk;
    };
    const KeyCase cases[] = {
        {SDLK_a, 0x41},      {SDLK_q, 0x51},     {SDLK_z, 0x5A},         {SDLK_0, 0x30},
        {SDLK_9, 0x39},      {SDLK_F1, 0x70},    {SDLK_F12, 0x7B},       {SDLK_RETURN, 0x0D},
        {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_LCTRL, 0x11},     {SDLK_RCTRL, 0x11},
        {SDLK_LSHIFT, 0x10}, {SDLK_LEFT, 0x25},  {SDLK_DOWN, 0x28},      {SDLK_DELETE, 0x2E},
        {SDLK_KP_0, 0x60},   {SDLK_KP_9, 0x69},  {SDLK_BACKSPACE, 0x08}, {SDLK_UNKNOWN, 0},
        {SDLK_MUTE, 0},      {SDLK_CARET, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFor(c.key), c.vk) << c.key;
    }
}

} // namespace
} // namespace vantrel::sdl
