// tiles_digits_test.cpp: the ten seven-segment digits of the committed strip's second row.
#include "committed_art.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace art_test;

constexpr int kLit = 0, kUnlit = 84, kWhite = 1;

// A segment by the centre pixel of its 3-pixel-thick bar, and which way the bar runs.
struct Segment {
    char name;
    int x, y;
    bool horizontal;
};

const Segment kSegments[] = {
    {'a', 14, 2, true},  {'b', 23, 8, false}, {'c', 23, 20, false}, {'d', 14, 27, true},
    {'e', 6, 20, false}, {'f', 6, 8, false},  {'g', 14, 14, true},
};

const char* const kLitSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                      "acdfg",  "acdefg", "abc",   "abcdefg", "abcfg"};

int DigitPixel(const Strip& s, int d, int x, int y) {
    return s.at(30 * d + x, 30 + y);
}

TEST(Digits, LitAndUnlitSegmentsFollowTheTable) {
    Strip s = LoadStrip();
    for (int d = 0; d <= 9; ++d)
        for (const Segment& seg : kSegments) {
            bool lit = std::string(kLitSegments[d]).find(seg.name) != std::string::npos;
            EXPECT_EQ(DigitPixel(s, d, seg.x, seg.y), lit ? kLit : kUnlit)
                << "digit " << d << " segment " << seg.name;
        }
}

TEST(Digits, SegmentsAreThreePixelsThickWithBevelledEnds) {
    Strip s = LoadStrip();
    for (int d = 0; d <= 9; ++d)
        for (const Segment& seg : kSegments) {
            int want = DigitPixel(s, d, seg.x, seg.y);
            // Across the bar: three pixels of the segment's colour between white.
            int ax = seg.horizontal ? 0 : 1, ay = seg.horizontal ? 1 : 0;
            for (int k = -1; k <= 1; ++k)
                EXPECT_EQ(DigitPixel(s, d, seg.x + k * ax, seg.y + k * ay), want)
                    << "digit " << d << " segment " << seg.name << " across " << k;
            for (int k : {-2, 2})
                EXPECT_EQ(DigitPixel(s, d, seg.x + k * ax, seg.y + k * ay), kWhite)
                    << "digit " << d << " segment " << seg.name << " beyond " << k;
            // Along the bar to each end: the middle line reaches one pixel further than the two
            // lines beside it.
            int lx = seg.horizontal ? 1 : 0, ly = seg.horizontal ? 0 : 1;
            for (int dir : {-1, 1}) {
                int t = 0;
                while (DigitPixel(s, d, seg.x + (t + dir) * lx, seg.y + (t + dir) * ly) == want)
                    t += dir;
                int ex = seg.x + t * lx, ey = seg.y + t * ly;
                for (int k : {-1, 1}) {
                    EXPECT_EQ(DigitPixel(s, d, ex + k * ax, ey + k * ay), kWhite)
                        << "digit " << d << " segment " << seg.name << " end " << dir;
                    EXPECT_EQ(DigitPixel(s, d, ex - dir * lx + k * ax, ey - dir * ly + k * ay),
                              want)
                        << "digit " << d << " segment " << seg.name << " end " << dir;
                }
            }
        }
}

TEST(Digits, FigureStaysInsideItsBox) {
    // Only white outside pixels 5..24 across and 1..28 down; inside, only the three digit colours,
    // and the box is spanned in both directions.
    Strip s = LoadStrip();
    for (int d = 0; d <= 9; ++d) {
        int left = 30, right = -1, top = 30, bottom = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                int p = DigitPixel(s, d, x, y);
                bool inBox = x >= 5 && x <= 24 && y >= 1 && y <= 28;
                if (!inBox) {
                    ASSERT_EQ(p, kWhite) << "digit " << d << " at " << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(p == kWhite || p == kLit || p == kUnlit)
                    << "digit " << d << " at " << x << "," << y;
                if (p != kWhite) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        EXPECT_EQ(left, 5) << "digit " << d;
        EXPECT_EQ(right, 24) << "digit " << d;
        EXPECT_EQ(top, 1) << "digit " << d;
        EXPECT_EQ(bottom, 28) << "digit " << d;
    }
}

} // namespace
