// objects_test.cpp: making, selecting and freeing drawing objects: what SelectObject hands
// back, what DeleteObject refuses, misused handles, and the live count after a busy run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "surface_fixture.h"
#include "vantrel/gdi.h"

using gdi_test::Surface;

namespace {

TEST(Objects, SelectObjectGivesBackWhatItReplaces) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));

    HGDIOBJ stockBitmap = SelectObject(dc, bmp);
    ASSERT_NE(stockBitmap, nullptr);
    EXPECT_NE(stockBitmap, bmp);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));

    // Still selected: not deleted.
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0));

    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, stockBitmap), bmp);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(Objects, BitmapLivesInOneContextAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
    HGDIOBJ oldA = SelectObject(a, bmp);
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    EXPECT_EQ(SelectObject(a, bmp), bmp); // again into its own context: no change
    // A deleted context gives its bitmap back.
    EXPECT_TRUE(DeleteDC(a));
    HGDIOBJ oldB = SelectObject(b, bmp);
    EXPECT_NE(oldB, nullptr);
    EXPECT_EQ(oldA, oldB); // both held the one stock bitmap
    SelectObject(b, oldB);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(Objects, StockObjectsAreNeverDeleted) {
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetStockObject(i), h);
        Surface s(2, 2);
        EXPECT_NE(SelectObject(s.dc, h), nullptr) << "stock object " << i << " still usable";
    }
    for (int i : {-1, 9, 10, 12, 14, 1000}) {
        EXPECT_EQ(GetStockObject(i), nullptr) << i;
    }
}

TEST(Objects, SizesOutsideTheAllowedRangeMakeNoBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (auto [w, h] : {std::pair{0, 5},
                        {5, 0},
                        {-1, 5},
                        {5, -1},
                        {1 << 20, 1 << 20},
                        {100000, 1},
                        {INT32_MIN, INT32_MIN}}) {
        EXPECT_EQ(CreateCompatibleBitmap(dc, w, h), nullptr) << w << "x" << h;
    }
    DeleteDC(dc);
}

} // namespace
