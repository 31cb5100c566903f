// target_test.cpp: contexts over the window system's screen pixels: origin, clip, dirty
// rectangles, use as a blit source, parts kept aside in another block, and freeing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gdi/gdi_internal.h"
#include "surface_fixture.h"
#include "vantrel/gdi.h"

using gdi_test::Same;
using gdi_test::Surface;
using namespace vantrel::gdi;

namespace {

constexpr int kW = 20, kH = 16;

// Takes the dirty rectangle, so it also resets it.
bool IsEmptyDirty(HDC dc) {
    RECT r = TakeDirtyRect(dc);
    return r.right <= r.left || r.bottom <= r.top;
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

// A context over a screen that keeps two overlapping parts aside in another block draws every
// pixel where a plain context over one block would, each in its own block, and reads back the
// same: for each drawing call in turn, against that plain context.
TEST(Target, PartsKeptAsideAreDrawnAndReadInTheirOwnBlock) {
    AsideParts parts;
    parts.parts[0] = RECT{0, 10, kW, kH};
    parts.parts[1] = RECT{12, 0, kW, 12};
    parts.count = 2;
    auto aside = [&](int x, int y) {
        for (std::size_t i = 0; i < parts.count; ++i) {
            const RECT& r = parts.parts[i];
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::uint32_t> screen(kW * kH, 0x111111);
    std::vector<std::uint32_t> kept(kW * kH, 0x222222);
    std::vector<std::uint32_t> plain(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
        plain[i] = aside(i % kW, i / kW) ? kept[i] : screen[i];
    }
    HDC split = CreateTargetDC(screen.data(), kW, kH, POINT{0, 0}, RECT{0, 0, kW, kH});
    HDC whole = CreateTargetDC(plain.data(), kW, kH, POINT{0, 0}, RECT{0, 0, kW, kH});
    ASSERT_TRUE(KeepAside(split, kept.data(), kW, parts));
    Surface pattern(kW, kH);
    pattern.Pattern(7);
    Surface readBack(kW, kH);
    struct Case {
        const char* what;
        std::function<void(HDC)> draw;
    };
    const Case cases[] = {
        {"a fill across both", [](HDC dc) { BitBlt(dc, 2, 3, 15, 10, nullptr, 0, 0, WHITENESS); }},
        {"a copy from a bitmap",
         [&](HDC dc) { BitBlt(dc, 1, 1, 18, 14, pattern.dc, 0, 0, SRCCOPY); }},
        {"an exclusive-or", [&](HDC dc) { BitBlt(dc, 4, 2, 16, 14, pattern.dc, 1, 0, SRCINVERT); }},
        {"a scroll within itself", [](HDC dc) { BitBlt(dc, 0, 2, kW, kH - 2, dc, 0, 0, SRCCOPY); }},
        {"an exclusive-or with itself",
         [](HDC dc) { BitBlt(dc, 3, 0, 10, kH, dc, 5, 1, SRCINVERT); }},
        {"single pixels",
         [](HDC dc) {
             SetPixel(dc, 15, 3, RGB(1, 2, 3));
             SetPixel(dc, 3, 3, RGB(4, 5, 6));
         }},
        {"a brush",
         [](HDC dc) {
             RECT r{8, 8, 14, 14};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
         }},
        {"text",
         [](HDC dc) {
             RECT r{0, 0, kW, kH};
             DrawTextW(dc, u"W", 1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(whole);
        c.draw(split);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * kW + x);
                const bool a = aside(x, y);
                ASSERT_EQ(a ? kept[i] : screen[i], plain[i]) << x << "," << y;
                ASSERT_EQ(a ? screen[i] : kept[i], a ? 0x111111u : 0x222222u) << x << "," << y;
                ASSERT_EQ(GetPixel(split, x, y), GetPixel(whole, x, y)) << x << "," << y;
            }
        }
        // Read out through a copy, the split context shows the plain one's picture.
        BitBlt(readBack.dc, 0, 0, kW, kH, split, 0, 0, SRCCOPY);
        ASSERT_EQ(readBack.Pixels(), plain);
    }
    // What is drawn aside only is drawn, but the screen itself did not change.
    TakeDirtyRect(split);
    BitBlt(split, 0, 12, kW, 4, nullptr, 0, 0, BLACKNESS);
    bool drew = false;
    RECT dirty = TakeDirtyRect(split, &drew);
    EXPECT_TRUE(drew);
    EXPECT_TRUE(dirty.right <= dirty.left || dirty.bottom <= dirty.top);
    // Pointed elsewhere, it keeps nothing aside any more.
    ASSERT_TRUE(RetargetDC(split, kept.data(), kW, kH));
    BitBlt(split, 0, 0, kW, kH, nullptr, 0, 0, WHITENESS);
    EXPECT_EQ(kept, std::vector<std::uint32_t>(kW * kH, 0xFFFFFF));
    AsideParts tooMany;
    tooMany.count = AsideParts::kMax + 1;
    EXPECT_FALSE(KeepAside(split, kept.data(), kW, tooMany));
    Surface memory(2, 2);
    EXPECT_FALSE(KeepAside(memory.dc, kept.data(), kW, parts));
    DeleteTargetDC(split);
    DeleteTargetDC(whole);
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
