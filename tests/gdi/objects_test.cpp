// objects_test.cpp: making, selecting and freeing drawing objects: what SelectObject hands
// back, what DeleteObject refuses, misused handles, and the live count after a busy run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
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

TEST(Objects, BitmapFromPixelsKeepsItsOwnCopyRowZeroAtTheTop) {
    std::vector<std::uint32_t> px = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
    HBITMAP bmp = vantrel::gdi::CreateBitmapFromPixels(3, 2, px.data());
    ASSERT_NE(bmp, nullptr);
    px[0] = 0; // the bitmap holds a copy
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(vantrel::gdi::SelectedBitmap(dc), bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x01, 0x02, 0x03));
    int w = 0, h = 0;
    std::vector<std::uint32_t> out;
    ASSERT_TRUE(vantrel::ReadDcPixels(dc, w, h, out));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(out[0], 0x112233u);
    EXPECT_EQ(out[5], 0x010203u);
    SelectObject(dc, old);
    DeleteDC(dc);
    ASSERT_TRUE(vantrel::gdi::ReadBitmap(bmp, w, h, out));
    EXPECT_EQ(out[1], 0x445566u);
    DeleteObject(bmp);
    EXPECT_FALSE(vantrel::gdi::ReadBitmap(bmp, w, h, out));
    EXPECT_FALSE(vantrel::ReadDcPixels(dc, w, h, out));
    EXPECT_EQ(vantrel::gdi::SelectedBitmap(dc), nullptr);

    EXPECT_EQ(vantrel::gdi::CreateBitmapFromPixels(3, 2, nullptr), nullptr);
    EXPECT_EQ(vantrel::gdi::CreateBitmapFromPixels(0, 2, px.data()), nullptr);
    EXPECT_EQ(vantrel::gdi::CreateBitmapFromPixels(3, -2, px.data()), nullptr);
}

TEST(Objects, PensOfStylesWeDoNotDrawAreRefused) {
    for (int style : {1, 2, 3, 4, 6, -1, 1000}) {
        EXPECT_EQ(CreatePen(style, 1, 0), nullptr) << style;
    }
    HPEN none = CreatePen(PS_NULL, 1, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(DeleteObject(none));
}

} // namespace
