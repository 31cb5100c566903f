// misuse_test.cpp: null, stale, wrong-kind and forged handles given to every drawing call do
// nothing and fail as Windows would; and a busy run frees every object it made.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "handles.h"
#include "surface_fixture.h"
#include "vantrel/gdi.h"

using gdi_test::Surface;

namespace {

struct BadHandle {
    std::string name;
    std::uintptr_t value;
};

std::uintptr_t V(const void* h) {
    return reinterpret_cast<std::uintptr_t>(h);
}
template <typename T> T As(std::uintptr_t v) {
    return reinterpret_cast<T>(v);
}

// Every kind of bad handle, built around live objects of the fixture so the forgeries are near
// misses of real ones.
std::vector<BadHandle> BadHandles(HDC liveDc, HBITMAP liveBitmap) {
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    HBITMAP goneBitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    DeleteObject(goneBitmap);
    HPEN gonePen = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(gonePen);
    HBRUSH goneBrush = CreateSolidBrush(0);
    DeleteObject(goneBrush);
    static int local = 0;
    const std::uintptr_t dc = V(liveDc);
    return {
        {"null", 0},
        {"stale_dc", V(gone)},
        {"stale_bitmap", V(goneBitmap)},
        {"stale_pen", V(gonePen)},
        {"stale_brush", V(goneBrush)},
        {"pen_kind", V(GetStockObject(BLACK_PEN))},
        {"brush_kind", V(GetStockObject(WHITE_BRUSH))},
        {"font_kind", V(GetStockObject(SYSTEM_FONT))},
        {"bitmap_kind", V(liveBitmap)},
        {"dc_kind", dc},
        {"one", 1},
        {"all_ones", 0xFFFFFFFFu},
        {"slot_zero", dc & ~vantrel::kHandleSlotMask},
        {"slot_beyond", dc | vantrel::kHandleSlotMask},
        {"low_bit", dc | 1},
        {"other_generation", dc ^ vantrel::kHandleGenerationMask},
        {"high_bits", dc | (static_cast<std::uintptr_t>(1) << 40)},
        {"pointer", V(&local)},
    };
}

TEST(Misuse, BadContextsDoNothingAndFail) {
    Surface good(8, 8);
    good.Pattern(0x66);
    const auto before = good.Pixels();
    HBITMAP loose = CreateCompatibleBitmap(nullptr, 3, 3);
    for (const BadHandle& b : BadHandles(good.dc, loose)) {
        if (b.name == "dc_kind") {
            continue; // that one is a good context
        }
        HDC dc = As<HDC>(b.value);
        SCOPED_TRACE(b.name);
        RECT r{0, 0, 4, 4};
        EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
        EXPECT_EQ(SelectObject(dc, loose), nullptr);
        EXPECT_FALSE(DeleteDC(dc));
        EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
        EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
        EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 4, good.dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(good.dc, 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(good.dc, 0, 0, 4, 4, dc, 0, 0, SRCINVERT));
        EXPECT_FALSE(BitBlt(dc, 0, 0, 4, 4, nullptr, 0, 0, WHITENESS));
        EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
        EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
        EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
        EXPECT_EQ(DrawTextW(dc, u"LV20", -1, &r, DT_SINGLELINE), 0);
        if (b.value != 0) { // null stands for the screen in these two
            EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
            EXPECT_EQ(CreateCompatibleBitmap(dc, 4, 4), nullptr);
        }
    }
    EXPECT_EQ(good.Pixels(), before);
    DeleteObject(loose);
}

TEST(Misuse, BadObjectsAreNotSelectedOrDeleted) {
    Surface good(8, 8);
    HBITMAP own = good.bitmap;
    for (const BadHandle& b : BadHandles(good.dc, own)) {
        if (b.name == "pen_kind" || b.name == "brush_kind" || b.name == "font_kind" ||
            b.name == "bitmap_kind") {
            continue; // live objects of their own kinds
        }
        SCOPED_TRACE(b.name);
        HGDIOBJ h = As<HGDIOBJ>(b.value);
        EXPECT_EQ(SelectObject(good.dc, h), nullptr);
        EXPECT_FALSE(DeleteObject(h));
        RECT r{0, 0, 4, 4};
        EXPECT_EQ(FillRect(good.dc, &r, As<HBRUSH>(b.value)), 0);
    }
    // The context still holds what it held.
    EXPECT_EQ(SelectObject(good.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(good.dc, own), own);
    EXPECT_FALSE(DeleteObject(own)); // still selected
}

TEST(Misuse, AStaleHandleNeverReachesTheSlotsNextOccupant) {
    HPEN first = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    DeleteObject(first);
    HPEN second = CreatePen(PS_SOLID, 1, RGB(0, 255, 0)); // likely in the freed slot
    Surface s(4, 4);
    EXPECT_EQ(SelectObject(s.dc, first), nullptr);
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST(Misuse, ABusyRunLeavesTheLiveCountWhereItStarted) {
    const std::size_t start = vantrel::LiveGdiObjects();
    std::vector<std::uint32_t> screen(240 * 322, 0);
    for (int frame = 0; frame < 50; ++frame) {
        HDC window = vantrel::gdi::CreateTargetDC(screen.data(), 240, 322, POINT{0, 26},
                                                  RECT{0, 26, 240, 296});
        HDC memory = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, 240, 270);
        HGDIOBJ replaced = SelectObject(memory, bitmap);
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(memory, pen);
        HGDIOBJ oldBrush = SelectObject(memory, brush);
        EXPECT_EQ(vantrel::LiveGdiObjects(), start + 5);
        Rectangle(memory, 0, 0, 240, 270);
        RECT label{0, 240, 30, 255};
        DrawTextW(memory, u"Point", -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        BitBlt(window, 0, 26, 240, 270, memory, 0, 0, SRCCOPY);
        DeleteObject(SelectObject(memory, oldPen));
        DeleteObject(SelectObject(memory, oldBrush));
        SelectObject(memory, replaced);
        DeleteDC(memory);
        DeleteObject(bitmap);
        vantrel::gdi::DeleteTargetDC(window);
        // A bitmap made from pixels, and mistakes along the way.
        std::uint32_t px[4] = {1, 2, 3, 4};
        HBITMAP picture = vantrel::gdi::CreateBitmapFromPixels(2, 2, px);
        DeleteObject(picture);
        DeleteObject(picture);
        DeleteDC(memory);
    }
    EXPECT_EQ(vantrel::LiveGdiObjects(), start);
}

} // namespace

namespace {

struct ExtremeBox {
    const char* name;
    int left, top, right, bottom;
};

const ExtremeBox kExtremeBoxes[] = {
    {"everything", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"reversed", INT_MAX, INT_MAX, INT_MIN, INT_MIN},
    {"far_right", INT_MAX - 1, 0, INT_MAX, 4},
    {"far_left", INT_MIN, 0, INT_MIN + 1, 4},
    {"straddles_edge", -3, -3, 3, 3},
    {"empty", 2, 2, 2, 2},
};

// Drawing through a context over a guarded area, with an origin, touches only its clip: every
// call with every extreme box, wide pens and every text placement.
TEST(Misuse, ExtremeGeometryDrawsOnlyInsideTheClip) {
    constexpr int kW = 16, kH = 12, kGuard = 64;
    constexpr std::uint32_t kCanary = 0x00ABCDEF;
    std::vector<std::uint32_t> area(kGuard + kW * kH + kGuard, kCanary);
    std::uint32_t* pixels = area.data() + kGuard;
    const RECT clip{4, 3, 12, 9};
    HDC dc = vantrel::gdi::CreateTargetDC(pixels, kW, kH, POINT{-5, 7}, clip);
    ASSERT_NE(dc, nullptr);
    Surface memory(8, 8);
    HPEN wide = CreatePen(PS_SOLID, 256, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    const UINT formats[] = {DT_LEFT,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                            DT_WORDBREAK,
                            DT_NOCLIP | DT_CENTER,
                            DT_CALCRECT | DT_WORDBREAK};
    for (HDC target : {dc, memory.dc}) {
        HGDIOBJ oldPen = SelectObject(target, wide);
        HGDIOBJ oldBrush = SelectObject(target, brush);
        for (const ExtremeBox& b : kExtremeBoxes) {
            SCOPED_TRACE(b.name);
            RECT r{b.left, b.top, b.right, b.bottom};
            Rectangle(target, b.left, b.top, b.right, b.bottom);
            FillRect(target, &r, brush);
            SetPixel(target, b.left, b.top, RGB(7, 8, 9));
            GetPixel(target, b.right, b.bottom);
            BitBlt(target, b.left, b.top, b.right, b.bottom, memory.dc, b.right, b.left, SRCINVERT);
            for (UINT format : formats) {
                RECT box = r;
                DrawTextW(target, u"Wide && long\r\nlines of text", -1, &box, format);
            }
        }
        SelectObject(target, oldPen);
        SelectObject(target, oldBrush);
    }
    for (int i = 0; i < kGuard; ++i) {
        ASSERT_EQ(area[static_cast<std::size_t>(i)], kCanary) << "before the area, at " << i;
        ASSERT_EQ(area[area.size() - 1 - static_cast<std::size_t>(i)], kCanary) << "after it";
    }
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inside =
                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (!inside) {
                ASSERT_EQ(pixels[y * kW + x], kCanary) << "outside the clip at " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(vantrel::gdi::DeleteTargetDC(dc));
    EXPECT_TRUE(DeleteObject(wide));
    EXPECT_TRUE(DeleteObject(brush));
}

// What a context holds cannot be pulled from under it, and a freed context gives all of it back.
TEST(Misuse, SelectedObjectsOutliveNoContextAndLiveInOne) {
    const std::size_t start = vantrel::LiveGdiObjects();
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(a);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_NE(SelectObject(a, bitmap), nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr); // one context at a time
    EXPECT_FALSE(DeleteObject(bitmap));          // still selected
    SelectObject(a, pen);
    SelectObject(b, pen); // pens may sit in many
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_FALSE(DeleteObject(pen));             // b holds it still
    EXPECT_NE(SelectObject(b, bitmap), nullptr); // free again once its context went
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_FALSE(DeleteDC(b));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    // A window system context takes no bitmap, and DeleteDC does not free it.
    std::uint32_t px[4] = {};
    HDC target = vantrel::gdi::CreateTargetDC(px, 2, 2, POINT{0, 0}, RECT{0, 0, 2, 2});
    HBITMAP loose = CreateCompatibleBitmap(nullptr, 2, 2);
    EXPECT_EQ(SelectObject(target, loose), nullptr);
    EXPECT_FALSE(DeleteDC(target));
    EXPECT_TRUE(vantrel::gdi::DeleteTargetDC(target));
    EXPECT_TRUE(DeleteObject(loose));
    EXPECT_EQ(vantrel::LiveGdiObjects(), start);
}

} // namespace
