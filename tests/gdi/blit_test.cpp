// blit_test.cpp: BitBlt against a per-pixel reference (clipping on every edge, negative
// positions, zero sizes, sources partly outside), SRCINVERT, overlap within one surface, and
// runs of copies the drawing layer may hold back against the same run written in turn.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface_fixture.h"

using gdi_test::Surface;

namespace {

constexpr int kDstW = 13, kDstH = 11, kSrcW = 9, kSrcH = 7;

struct BlitCase {
    std::string name;
    int x, y, cx, cy, x1, y1;
};
void PrintTo(const BlitCase& c, std::ostream* os) {
    *os << c.name;
}

// What BitBlt should leave: each pixel whose destination and source both lie on their
// surfaces gets the operation's result; everything else keeps its old value.
std::vector<std::uint32_t> Reference(std::vector<std::uint32_t> dst,
                                     const std::vector<std::uint32_t>& src, const BlitCase& c,
                                     DWORD rop) {
    for (long long dy = 0; dy < kDstH; ++dy) {
        for (long long dx = 0; dx < kDstW; ++dx) {
            long long i = dx - c.x, j = dy - c.y;
            if (i < 0 || j < 0 || i >= c.cx || j >= c.cy) {
                continue;
            }
            long long sx = c.x1 + i, sy = c.y1 + j;
            std::uint32_t& d = dst[dy * kDstW + dx];
            if (rop == BLACKNESS || rop == WHITENESS) {
                d = rop == WHITENESS ? 0xFFFFFF : 0;
                continue;
            }
            if (sx < 0 || sy < 0 || sx >= kSrcW || sy >= kSrcH) {
                continue;
            }
            std::uint32_t s = src[sy * kSrcW + sx];
            d = rop == SRCCOPY ? s : (d ^ s);
        }
    }
    return dst;
}

const std::vector<BlitCase> kCases = {
    {"inside", 2, 3, 4, 3, 1, 1},
    {"whole_source", 0, 0, kSrcW, kSrcH, 0, 0},
    {"past_right", 10, 2, 6, 3, 0, 0},
    {"past_bottom", 2, 9, 4, 5, 0, 0},
    {"past_left", -3, 2, 6, 3, 0, 0},
    {"past_top", 2, -4, 3, 6, 1, 0},
    {"negative_corner", -2, -2, 5, 5, 0, 0},
    {"covers_destination", -5, -5, 40, 40, 0, 0},
    {"fully_left", -20, 0, 5, 5, 0, 0},
    {"fully_below", 0, 30, 5, 5, 0, 0},
    {"zero_width", 1, 1, 0, 5, 0, 0},
    {"zero_height", 1, 1, 5, 0, 0, 0},
    {"negative_width", 5, 1, -3, 5, 0, 0},
    {"source_left_outside", 3, 3, 5, 3, -2, 1},
    {"source_top_outside", 3, 3, 3, 5, 1, -3},
    {"source_past_right", 1, 1, 6, 3, 6, 0},
    {"source_past_bottom", 1, 1, 3, 6, 0, 4},
    {"source_all_outside", 1, 1, 3, 3, 20, 20},
    {"both_outside_edges", -2, 8, 8, 6, 5, -1},
    {"huge_extent", 4, 4, INT_MAX, INT_MAX, 0, 0},
    {"huge_position", INT_MAX - 2, INT_MIN + 1, 10, 10, INT_MIN, INT_MAX - 3},
    {"huge_negative_source", 0, 0, 10, 10, INT_MIN, INT_MIN},
};

class BlitTable : public ::testing::TestWithParam<std::tuple<BlitCase, DWORD>> {};

TEST_P(BlitTable, MatchesReferencePixelByPixel) {
    const auto& [c, rop] = GetParam();
    Surface dst(kDstW, kDstH), src(kSrcW, kSrcH);
    dst.Pattern(0x11);
    src.Pattern(0x77);
    auto expected = Reference(dst.Pixels(), src.Pixels(), c, rop);
    EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.cx, c.cy, src.dc, c.x1, c.y1, rop));
    auto got = dst.Pixels();
    ASSERT_EQ(got.size(), expected.size());
    for (int y = 0; y < kDstH; ++y) {
        for (int x = 0; x < kDstW; ++x) {
            ASSERT_EQ(got[y * kDstW + x], expected[y * kDstW + x])
                << "pixel (" << x << ", " << y << ")";
        }
    }
    // The source is never written.
    Surface fresh(kSrcW, kSrcH);
    fresh.Pattern(0x77);
    EXPECT_EQ(src.Pixels(), fresh.Pixels());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<BlitCase, DWORD>>& info) {
    const DWORD rop = std::get<1>(info.param);
    const char* op = rop == SRCCOPY     ? "copy"
                     : rop == SRCINVERT ? "invert"
                     : rop == BLACKNESS ? "black"
                                        : "white";
    return std::get<0>(info.param).name + "_" + op;
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitTable,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(SRCCOPY, SRCINVERT, BLACKNESS,
                                                              WHITENESS)),
                         CaseName);

// Runs of copies onto one surface, some covered by those after them (which the drawing layer
// need not write), with reads of the surface, writes to a source and fills in between: the
// surface reads at every step as if each copy had been written in turn, from its source as it was
// at that copy.
TEST(Blit, CopiesCoveredByLaterOnesLeaveThePicturesOfCopiesInTurn) {
    struct Step {
        char kind; // 'c' copy, 'r' read a pixel, 's' write a source pixel, 'f' fill
        BlitCase c;
        int source;
    };
    auto copy = [](int x, int y, int w, int h, int sx, int sy, int source) {
        return Step{'c', BlitCase{"", x, y, w, h, sx, sy}, source};
    };
    auto at = [](char kind, int x, int y, int source = 0) {
        return Step{kind, BlitCase{"", x, y, 1, 1, 0, 0}, source};
    };
    struct Run {
        const char* what;
        std::vector<Step> steps;
    };
    const Run runs[] = {
        {"a column falling: each square covered by its gem and the one above",
         {copy(3, 6, 3, 3, 0, 0, 0), copy(3, 7, 3, 3, 1, 1, 1), copy(3, 3, 3, 3, 0, 0, 0),
          copy(3, 4, 3, 3, 2, 2, 1), copy(3, 0, 3, 3, 0, 0, 0), copy(3, 1, 3, 3, 3, 3, 1),
          copy(3, 0, 3, 1, 4, 2, 1)}},
        {"one copy covered by the next whole",
         {copy(2, 2, 3, 3, 0, 0, 0), copy(1, 1, 6, 6, 0, 0, 1)}},
        {"covered only in part", {copy(2, 2, 4, 4, 0, 0, 0), copy(3, 3, 4, 4, 1, 1, 1)}},
        {"read between a copy and its cover",
         {copy(2, 2, 3, 3, 0, 0, 0), at('r', 3, 3), copy(2, 2, 3, 3, 1, 1, 1), at('r', 3, 3)}},
        {"the source written between a copy and its cover",
         {copy(2, 2, 3, 3, 0, 0, 0), at('s', 1, 1, 0), copy(2, 3, 3, 2, 1, 1, 0),
          copy(0, 0, 2, 2, 1, 1, 0)}},
        {"a fill between", {copy(2, 2, 3, 3, 0, 0, 0), at('f', 3, 3), copy(2, 2, 3, 3, 0, 0, 1)}},
        {"more copies than are held, covered in many pieces",
         {copy(0, 0, 8, 8, 0, 0, 0), copy(0, 0, 4, 4, 1, 0, 1), copy(4, 0, 4, 4, 2, 0, 1),
          copy(0, 4, 4, 4, 3, 0, 1), copy(4, 4, 4, 4, 4, 0, 1), copy(1, 1, 9, 9, 0, 0, 0),
          copy(5, 5, 2, 2, 0, 0, 1)}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        Surface dst(kDstW, kDstH), first(kSrcW, kSrcH), second(kSrcW, kSrcH);
        dst.Pattern(0x11);
        first.Pattern(0x22);
        second.Pattern(0x33);
        std::vector<std::uint32_t> expected = dst.Pixels();
        std::vector<std::uint32_t> sources[2] = {first.Pixels(), second.Pixels()};
        const Surface* src[2] = {&first, &second};
        for (const Step& step : run.steps) {
            const BlitCase& c = step.c;
            if (step.kind == 'c') {
                expected = Reference(expected, sources[step.source], c, SRCCOPY);
                BitBlt(dst.dc, c.x, c.y, c.cx, c.cy, src[step.source]->dc, c.x1, c.y1, SRCCOPY);
            } else if (step.kind == 'r') {
                const std::uint32_t p = expected[static_cast<std::size_t>(c.y * kDstW + c.x)];
                ASSERT_EQ(GetPixel(dst.dc, c.x, c.y), RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
            } else if (step.kind == 's') {
                SetPixel(src[step.source]->dc, c.x, c.y, RGB(9, 9, 9));
                sources[step.source][static_cast<std::size_t>(c.y * kSrcW + c.x)] = 0x090909;
            } else {
                BitBlt(dst.dc, c.x, c.y, 1, 1, nullptr, 0, 0, BLACKNESS);
                expected[static_cast<std::size_t>(c.y * kDstW + c.x)] = 0;
            }
        }
        ASSERT_EQ(dst.Pixels(), expected);
    }
}

// The row loops move rows in pieces by width (short rows, a gem's row of up to two pieces, longer
// ones): every width from 1 to 40 pixels lands exactly, with nothing written past either end.
TEST(Blit, RowsOfEveryWidthLandExactly) {
    constexpr int kW = 48, kH = 3;
    for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        Surface dst(kW, kH), src(kW, kH);
        dst.Pattern(0x11);
        src.Pattern(0x77);
        std::vector<std::uint32_t> expected = dst.Pixels();
        const std::vector<std::uint32_t> from = src.Pixels();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                expected[static_cast<std::size_t>((y + 1) * kW + x + 3)] =
                    from[static_cast<std::size_t>(y * kW + x + 5)];
            }
        }
        ASSERT_TRUE(BitBlt(dst.dc, 3, 1, width, 2, src.dc, 5, 0, SRCCOPY));
        ASSERT_EQ(dst.Pixels(), expected);
    }
}

TEST(Blit, InvertingWithWhiteGivesExactComplement) {
    Surface board(60, 60), strip(30, 30);
    board.Pattern(0x5A);
    BitBlt(strip.dc, 0, 0, 30, 30, nullptr, 0, 0, WHITENESS);
    auto before = board.Pixels();
    ASSERT_TRUE(BitBlt(board.dc, 15, 15, 30, 30, strip.dc, 0, 0, SRCINVERT));
    auto after = board.Pixels();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            bool inside = x >= 15 && x < 45 && y >= 15 && y < 45;
            std::uint32_t want = inside ? (~before[y * 60 + x] & 0xFFFFFF) : before[y * 60 + x];
            ASSERT_EQ(after[y * 60 + x], want) << x << "," << y;
        }
    }
    // Twice restores the picture.
    BitBlt(board.dc, 15, 15, 30, 30, strip.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(board.Pixels(), before);
}

TEST(Blit, OverlappingCopyWithinOneSurfaceActsAsIfThroughACopy) {
    struct Shift {
        int x, y, x1, y1;
    };
    for (Shift s : {Shift{2, 1, 0, 0}, Shift{0, 0, 2, 1}, Shift{3, 0, 0, 0}, Shift{0, 0, 3, 0},
                    Shift{0, 2, 0, 0}, Shift{0, 0, 0, 2}}) {
        for (DWORD rop : {SRCCOPY, SRCINVERT}) {
            Surface a(kDstW, kDstH), snapshot(kDstW, kDstH);
            a.Pattern(0x33);
            snapshot.Pattern(0x33);
            BitBlt(snapshot.dc, 0, 0, kDstW, kDstH, a.dc, 0, 0, SRCCOPY);
            Surface expect(kDstW, kDstH);
            expect.Pattern(0x33);
            BitBlt(expect.dc, s.x, s.y, 8, 6, snapshot.dc, s.x1, s.y1, rop);
            BitBlt(a.dc, s.x, s.y, 8, 6, a.dc, s.x1, s.y1, rop);
            EXPECT_EQ(a.Pixels(), expect.Pixels())
                << s.x << "," << s.y << " from " << s.x1 << "," << s.y1 << " rop " << rop;
        }
    }
}

TEST(Blit, RefusesUnknownRasterOperationAndMissingSource) {
    Surface dst(4, 4), src(4, 4);
    dst.Pattern(1);
    auto before = dst.Pixels();
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 0x00EE0086)); // SRCPAINT
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCINVERT));
    EXPECT_EQ(dst.Pixels(), before);
    // The fills need no source.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, nullptr, 0, 0, BLACKNESS));
}

TEST(Blit, FreshMemoryContextHoldsOnePixel) {
    HDC dc = CreateCompatibleDC(nullptr);
    Surface src(4, 4);
    src.Pattern(9);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 0, 0), GetPixel(src.dc, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    // Put the shared stock pixel back as it was.
    BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
    DeleteDC(dc);
}

TEST(Pixel, SetAndGetConvertColourOrderAndRefuseOutside) {
    Surface s(3, 3);
    EXPECT_EQ(SetPixel(s.dc, 1, 2, RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(s.dc, 1, 2), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(s.Pixels()[2 * 3 + 1], 0x123456u); // stored as 0x00RRGGBB
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(SetPixel(s.dc, x, y, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(s.dc, x, y), CLR_INVALID);
    }
}

} // namespace
