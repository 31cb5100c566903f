// target_test.cpp: contexts over the window system's screen pixels: origin, clip, dirty
// rectangles, use as a blit source, and freeing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi/gdi_internal.h"
#include "surface_fixture.h"
#include "vantrel/gdi.h"

using gdi_test::Surface;
using namespace vantrel::gdi;

namespace {

constexpr int kW = 20, kH = 16;

// Takes the dirty rectangle, so it also resets it.
bool IsEmptyDirty(HDC dc) {
    RECT r = TakeDirtyRect(dc);
    return r.right <= r.left || r.bottom <= r.top;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Target, DrawsThroughOriginOnlyInsideItsClip) {
    std::vector<std::uint32_t> screen(kW * kH, 0x123456);
    // A window whose client area starts at (4, 3) of the screen, clipped to (5, 4)-(15, 12).
    HDC dc = CreateTargetDC(screen.data(), kW, kH, POINT{4, 3}, RECT{5, 4, 15, 12});
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(IsEmptyDirty(dc));
    Surface white(40, 40);
    BitBlt(white.dc, 0, 0, 40, 40, nullptr, 0, 0, WHITENESS);
    EXPECT_TRUE(BitBlt(dc, -10, -10, 40, 40, white.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            bool inClip = x >= 5 && x < 15 && y >= 4 && y < 12;
            ASSERT_EQ(screen[y * kW + x], inClip ? 0xFFFFFFu : 0x123456u) << x << "," << y;
        }
    }
    RECT dirty = TakeDirtyRect(dc);
    EXPECT_TRUE(Same(dirty, RECT{5, 4, 15, 12}));
    EXPECT_TRUE(IsEmptyDirty(dc)); // taken and reset
    EXPECT_TRUE(DeleteTargetDC(dc));
}

TEST(Target, DirtyRectBoundsEverythingDrawnInAreaCoordinates) {
    std::vector<std::uint32_t> screen(kW * kH, 0);
    HDC dc = CreateTargetDC(screen.data(), kW, kH, POINT{2, 1}, RECT{0, 0, kW, kH});
    SetPixel(dc, 0, 0, RGB(1, 2, 3));   // area (2, 1)
    SetPixel(dc, 5, 6, RGB(1, 2, 3));   // area (7, 7)
    SetPixel(dc, 99, 99, RGB(1, 2, 3)); // outside: no change
    EXPECT_EQ(screen[1 * kW + 2], 0x010203u);
    EXPECT_TRUE(Same(TakeDirtyRect(dc), RECT{2, 1, 8, 8}));
    RECT r{1, 1, 4, 3};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(Same(TakeDirtyRect(dc), RECT{3, 2, 6, 4}));
    // A blit that is clipped away entirely, and a zero-sized one, dirty nothing.
    Surface src(4, 4);
    BitBlt(dc, 100, 100, 4, 4, src.dc, 0, 0, SRCCOPY);
    BitBlt(dc, 1, 1, 0, 4, src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(IsEmptyDirty(dc));
    DeleteTargetDC(dc);
}

TEST(Target, ServesAsBlitSourceWithinItsClip) {
    std::vector<std::uint32_t> screen(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
        screen[i] = static_cast<std::uint32_t>(i);
    }
    HDC dc = CreateTargetDC(screen.data(), kW, kH, POINT{0, 0}, RECT{0, 0, 10, 10});
    Surface copy(kW, kH);
    BitBlt(copy.dc, 0, 0, kW, kH, nullptr, 0, 0, WHITENESS);
    EXPECT_TRUE(BitBlt(copy.dc, 0, 0, kW, kH, dc, 0, 0, SRCCOPY));
    auto px = copy.Pixels();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            bool in = x < 10 && y < 10;
            ASSERT_EQ(px[y * kW + x], in ? screen[y * kW + x] : 0xFFFFFFu) << x << "," << y;
        }
    }
    DeleteTargetDC(dc);
}

TEST(Target, ClipIsCutToTheAreaAndBadAreasAreRefused) {
    std::vector<std::uint32_t> screen(kW * kH, 0);
    HDC dc = CreateTargetDC(screen.data(), kW, kH, POINT{-5, -5}, RECT{-100, -100, 1000, 1000});
    ASSERT_NE(dc, nullptr);
    RECT all{-1000, -1000, 1000, 1000};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(Same(TakeDirtyRect(dc), RECT{0, 0, kW, kH}));
    DeleteTargetDC(dc);

    EXPECT_EQ(CreateTargetDC(nullptr, kW, kH, POINT{0, 0}, RECT{0, 0, kW, kH}), nullptr);
    EXPECT_EQ(CreateTargetDC(screen.data(), 0, kH, POINT{0, 0}, RECT{0, 0, kW, kH}), nullptr);
    EXPECT_EQ(CreateTargetDC(screen.data(), kW, -1, POINT{0, 0}, RECT{0, 0, kW, kH}), nullptr);

    // An empty clip draws nothing anywhere.
    HDC none = CreateTargetDC(screen.data(), kW, kH, POINT{0, 0}, RECT{30, 30, 40, 40});
    ASSERT_NE(none, nullptr);
    std::vector<std::uint32_t> before = screen;
    FillRect(none, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(screen, before);
    DeleteTargetDC(none);
}

TEST(Target, TargetsAreFreedOnlyByTheirOwnCall) {
    std::vector<std::uint32_t> screen(kW * kH, 0);
    std::size_t start = vantrel::LiveGdiObjects();
    HDC dc = CreateTargetDC(screen.data(), kW, kH, POINT{0, 0}, RECT{0, 0, kW, kH});
    EXPECT_EQ(vantrel::LiveGdiObjects(), start + 1);
    EXPECT_FALSE(DeleteDC(dc));             // the window system's, not ours
    EXPECT_EQ(SelectedBitmap(dc), nullptr); // no bitmap in a target
    HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_EQ(SelectObject(dc, bmp), nullptr);
    EXPECT_TRUE(DeleteObject(bmp));
    HDC memory = CreateCompatibleDC(dc);
    EXPECT_FALSE(DeleteTargetDC(memory));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteTargetDC(dc));
    EXPECT_FALSE(DeleteTargetDC(dc));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID); // stale
}

} // namespace
