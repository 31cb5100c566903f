// tiles_gems_test.cpp: the seven gem squares of the committed strip: closed black outline, white
// corners, reach to the edges, tones in the gem's own colour, and silhouettes told apart.
#include "committed_art.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace art_test;

constexpr int kBlack = 0, kWhite = 1;

// The dark greys #666666 and #333333 may smooth an outline.
bool IsSmoothing(int p) {
    return p == 86 || p == 87;
}

int GemPixel(const Strip& s, int kind, int x, int y) {
    return s.at(30 * kind + x, y);
}

// Walks from a square's edge towards its centre; notes the first pixel that is not white and the
// first that is neither white nor smoothing grey (-1 for none before the centre).
struct Scan {
    int firstNonWhite = -1;
    int firstSolid = -1;
};

Scan ScanIn(const Strip& s, int kind, int x, int y, int dx, int dy) {
    Scan r;
    for (int step = 0; step < 15; ++step, x += dx, y += dy) {
        int p = GemPixel(s, kind, x, y);
        if (p != kWhite && r.firstNonWhite < 0)
            r.firstNonWhite = p;
        if (p != kWhite && !IsSmoothing(p)) {
            r.firstSolid = p;
            break;
        }
    }
    return r;
}

class Gem : public testing::TestWithParam<int> {
  protected:
    Strip s = LoadStrip();
};

TEST_P(Gem, OutlineIsMetFirstFromEverySide) {
    int kind = GetParam();
    struct Side {
        const char* name;
        int dx, dy;
    };
    const Side sides[] = {{"left", 1, 0}, {"right", -1, 0}, {"top", 0, 1}, {"bottom", 0, -1}};
    for (const Side& side : sides) {
        bool blackSeen = false;
        for (int i = 0; i < 30; ++i) {
            int x = side.dx == 1 ? 0 : side.dx == -1 ? 29 : i;
            int y = side.dy == 1 ? 0 : side.dy == -1 ? 29 : i;
            Scan r = ScanIn(s, kind, x, y, side.dx, side.dy);
            if (r.firstNonWhite >= 0) {
                EXPECT_TRUE(r.firstNonWhite == kBlack || IsSmoothing(r.firstNonWhite))
                    << "gem " << kind << " from the " << side.name << " at " << i << " meets "
                    << r.firstNonWhite;
            }
            if (r.firstSolid >= 0) {
                EXPECT_EQ(r.firstSolid, kBlack)
                    << "gem " << kind << " from the " << side.name << " at " << i;
            }
            blackSeen = blackSeen || r.firstSolid == kBlack;
        }
        EXPECT_TRUE(blackSeen) << "gem " << kind << " has no outline on the " << side.name;
    }
}

TEST_P(Gem, CornersAreWhite) {
    int kind = GetParam();
    for (int x : {0, 1, 28, 29})
        for (int y : {0, 1, 28, 29})
            EXPECT_EQ(GemPixel(s, kind, x, y), kWhite) << "gem " << kind << " at " << x << "," << y;
}

TEST_P(Gem, ReachesNearlyAllFourEdges) {
    int kind = GetParam();
    int left = 30, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (GemPixel(s, kind, x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(left, 2) << "gem " << kind;
    EXPECT_GE(right, 27) << "gem " << kind;
    EXPECT_LE(top, 2) << "gem " << kind;
    EXPECT_GE(bottom, 27) << "gem " << kind;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, Gem, testing::Range(1, 8));

// Colour of each kind: the hue range of its shading tones (wrapping through 0 when low > high).
// The pearl is shaded in white and greys only.
struct GemColour {
    int kind;
    const char* name;
    double hueLow, hueHigh;
};

const GemColour kColours[] = {
    {1, "orange", 15, 45},   {2, "white", -1, -1}, {3, "yellow", 50, 70},
    {4, "purple", 240, 300}, {5, "red", 345, 10},  {6, "light blue", 180, 225},
    {7, "green", 70, 150},
};

TEST(GemColours, ThreeToSixTonesOfTheGemsOwnColour) {
    Strip s = LoadStrip();
    for (const GemColour& c : kColours) {
        std::set<int> tones;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                int p = GemPixel(s, c.kind, x, y);
                if (p == kBlack || IsSmoothing(p))
                    continue;
                double h = Hue(s.colour(p));
                if (c.hueLow < 0) {
                    EXPECT_TRUE(p == kWhite || p == 84 || p == 85)
                        << c.name << " gem has colour index " << p << " at " << x << "," << y;
                    if (h < 0)
                        tones.insert(p);
                    continue;
                }
                if (p == kWhite)
                    continue;
                ASSERT_GE(h, 0) << c.name << " gem has a grey at " << x << "," << y;
                bool inside = c.hueLow <= c.hueHigh ? h >= c.hueLow && h <= c.hueHigh
                                                    : h >= c.hueLow || h <= c.hueHigh;
                EXPECT_TRUE(inside) << c.name << " gem has hue " << h << " at " << x << "," << y;
                tones.insert(p);
            }
        EXPECT_GE(tones.size(), 3u) << c.name;
        EXPECT_LE(tones.size(), 6u) << c.name;
    }
}

TEST(GemColours, LightFromTheUpperLeft) {
    // Mean lightness of the inner pixels in the upper-left half against the lower-right half.
    Strip s = LoadStrip();
    for (int kind = 1; kind <= 7; ++kind) {
        double sum[2] = {0, 0};
        int n[2] = {0, 0};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                int p = GemPixel(s, kind, x, y);
                if (x + y == 29 || p == kBlack || IsSmoothing(p) || p == kWhite)
                    continue;
                std::uint32_t c = s.colour(p);
                int half = x + y < 29 ? 0 : 1;
                sum[half] += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
                ++n[half];
            }
        ASSERT_GT(n[0], 0);
        ASSERT_GT(n[1], 0);
        EXPECT_GT(sum[0] / n[0], sum[1] / n[1]) << "gem " << kind;
    }
}

TEST(GemShapes, SilhouettesDifferPairwise) {
    // The set of non-white pixels of any two gems differs in a good part of the square, so the
    // kinds can be told apart without their colours.
    Strip s = LoadStrip();
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b) {
            int differ = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    differ += (GemPixel(s, a, x, y) == kWhite) != (GemPixel(s, b, x, y) == kWhite);
            EXPECT_GE(differ, 60) << "gems " << a << " and " << b;
        }
}

} // namespace
