// shapes_test.cpp: Rectangle's outline and fill with Windows' edge rules, the null pen and
// brush, wide pens, and FillRect.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "surface_fixture.h"

using gdi_test::Surface;

namespace {

constexpr int kW = 24, kH = 20;

// Checks every pixel: inside `r` (right/bottom excluded) `in(x, y)`, elsewhere unchanged.
template <typename F>
void ExpectOnly(const Surface& s, const std::vector<std::uint32_t>& before, RECT r, F in) {
    auto px = s.Pixels();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            std::uint32_t want = inside ? in(x, y) : before[y * s.width + x];
            ASSERT_EQ(px[y * s.width + x], want) << x << "," << y;
        }
    }
}

TEST(Shapes, WhitePenAndBrushWhitenExactlyTheRectangle) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(s.dc, pen);
    HGDIOBJ oldBrush = SelectObject(s.dc, brush);
    EXPECT_TRUE(Rectangle(s.dc, 3, 2, 17, 13));
    ExpectOnly(s, before, RECT{3, 2, 17, 13}, [](int, int) { return 0xFFFFFFu; });
    EXPECT_EQ(SelectObject(s.dc, oldPen), pen);
    EXPECT_EQ(SelectObject(s.dc, oldBrush), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Shapes, DefaultPenOutlinesInBlackAndBrushFillsWhite) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    Rectangle(s.dc, 17, 13, 3, 2); // corners in either order
    ExpectOnly(s, before, RECT{3, 2, 17, 13}, [](int x, int y) {
        bool edge = x == 3 || x == 16 || y == 2 || y == 12;
        return edge ? 0x000000u : 0xFFFFFFu;
    });
}

TEST(Shapes, NullPenShrinksTheFillByOne) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(s.dc, 3, 2, 17, 13);
    ExpectOnly(s, before, RECT{3, 2, 16, 12}, [](int, int) { return 0u; });
}

TEST(Shapes, NullBrushLeavesTheInside) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    Rectangle(s.dc, 3, 2, 17, 13);
    ExpectOnly(s, before, RECT{3, 2, 17, 13}, [&](int x, int y) {
        bool edge = x == 3 || x == 16 || y == 2 || y == 12;
        return edge ? 0u : before[y * kW + x];
    });
}

TEST(Shapes, WidePenIsCentredOnTheOutline) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(s.dc, pen);
    Rectangle(s.dc, 5, 5, 15, 14);
    // One pixel out, the edge pixel, one pixel in.
    ExpectOnly(s, before, RECT{4, 4, 16, 15}, [](int x, int y) {
        bool band = x < 7 || x >= 13 || y < 7 || y >= 12;
        return band ? 0xFF0000u : 0xFFFFFFu;
    });
    SelectObject(s.dc, old);
    DeleteObject(pen);
}

TEST(Shapes, ClippedAtTheSurfaceAndSafeForAnyCoordinates) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    EXPECT_TRUE(Rectangle(s.dc, -5, -5, 5, 5));
    EXPECT_EQ(GetPixel(s.dc, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(Rectangle(s.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    HPEN wide = CreatePen(PS_SOLID, 100000, RGB(1, 1, 1));
    HGDIOBJ old = SelectObject(s.dc, wide);
    EXPECT_TRUE(Rectangle(s.dc, INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MIN + 1));
    SelectObject(s.dc, old);
    DeleteObject(wide);
}

TEST(Shapes, FillRectPaintsRightAndBottomExclusive) {
    Surface s(kW, kH);
    s.Pattern(0x22);
    auto before = s.Pixels();
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    RECT r{-3, 4, 6, 9};
    EXPECT_NE(FillRect(s.dc, &r, brush), 0);
    ExpectOnly(s, before, RECT{0, 4, 6, 9}, [](int, int) { return 0x102030u; });
    RECT reversed{10, 10, 5, 5};
    EXPECT_NE(FillRect(s.dc, &reversed, brush), 0);
    ExpectOnly(s, before, RECT{0, 4, 6, 9}, [](int, int) { return 0x102030u; });
    EXPECT_EQ(FillRect(s.dc, nullptr, brush), 0);
    DeleteObject(brush);
    EXPECT_EQ(FillRect(s.dc, &r, brush), 0); // stale brush
}

} // namespace
