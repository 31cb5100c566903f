// text_test.cpp: DrawTextW placement, clipping, background modes, DT_CALCRECT, blending, and
// the no-font path.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/gdi_font.h"
#include "native_glyphs.h"
#include "surface_fixture.h"

using gdi_test::Surface;

namespace {

// Every test here draws with the native builds' face.
[[maybe_unused]] const bool glyphs = testglyphs::ForTheBinary();

constexpr int kCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE; // the status row's 37

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right/bottom exclusive
    int count = 0;
};

// Where pixels differ from `background`.
Ink FindInk(const Surface& s, std::uint32_t background) {
    Ink ink;
    auto px = s.Pixels();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (px[y * s.width + x] != background) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
                ++ink.count;
            }
        }
    }
    return ink;
}

TEST(Text, StatusLabelsFitAndAreCentredInTheirBoxes) {
    ASSERT_EQ(DT_CENTER | DT_VCENTER | DT_SINGLELINE, 37);
    for (const char16_t* label : {u"Point", u"LV20", u"LV1"}) {
        RECT measure{0, 0, 30, 15};
        HDC probe = CreateCompatibleDC(nullptr);
        int h = DrawTextW(probe, label, -1, &measure, kCentre | DT_CALCRECT);
        DeleteDC(probe);
        ASSERT_GT(h, 0) << "no font";
        const int w = measure.right - measure.left;
        EXPECT_LE(w, 30) << "label too wide";
        EXPECT_LE(h, 15) << "label too high";

        Surface s(90, 45);
        BitBlt(s.dc, 0, 0, 90, 45, nullptr, 0, 0, WHITENESS);
        RECT box;
        SetRect(&box, 30, 15, 60, 30);
        DrawTextW(s.dc, label, -1, &box, kCentre);
        Ink ink = FindInk(s, 0xFFFFFF);
        ASSERT_GT(ink.count, 10);
        EXPECT_GE(ink.left, 30);
        EXPECT_LE(ink.right, 60);
        EXPECT_GE(ink.top, 15);
        EXPECT_LE(ink.bottom, 30);
        // Centred across: the margins differ by the rounding of the glyph edges at most.
        EXPECT_LE(std::abs((ink.left - 30) - (60 - ink.right)), 3) << "across";
        // Down: the line box is centred, so the ink sits inside it.
        const int lineTop = 15 + (15 - h) / 2;
        EXPECT_GE(ink.top, lineTop);
        EXPECT_LE(ink.bottom, lineTop + h);
        // Black text: the darkest pixel is (nearly) black.
        auto px = s.Pixels();
        std::uint32_t darkest = *std::min_element(
            px.begin(), px.end(), [](auto a, auto b) { return (a & 0xFF) < (b & 0xFF); });
        EXPECT_LT(darkest & 0xFF, 0x40u);
    }
    // The status row's text comes in three sizes; all share one line height.
    RECT a{0, 0, 30, 15}, b{0, 0, 30, 15};
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(DrawTextW(dc, u"Point", -1, &a, DT_CALCRECT | DT_SINGLELINE),
              DrawTextW(dc, u"LV20", -1, &b, DT_CALCRECT | DT_SINGLELINE));
    DeleteDC(dc);
}

struct ClipCase {
    const char* name;
    const char16_t* text;
    UINT format;
    int mode;
    RECT box;
};

TEST(Text, NeverDrawsOutsideItsRectangleWithoutNoClip) {
    const std::vector<ClipCase> cases = {
        {"centred_overflow", u"A label much wider than its box", kCentre, OPAQUE, {20, 20, 50, 35}},
        {"left_top",
         u"Wide label Wide label",
         DT_LEFT | DT_TOP | DT_SINGLELINE,
         OPAQUE,
         {10, 10, 30, 14}},
        {"right",
         u"Right aligned overflow",
         DT_RIGHT | DT_SINGLELINE,
         TRANSPARENT,
         {40, 5, 60, 25}},
        {"bottom", u"gjpqy Bottom", DT_BOTTOM | DT_SINGLELINE, OPAQUE, {5, 40, 40, 44}},
        {"multi_line", u"one\ntwo\r\nthree\rfour", DT_LEFT, OPAQUE, {30, 30, 45, 50}},
        {"word_break",
         u"words that wrap over lines",
         DT_WORDBREAK | DT_CENTER,
         OPAQUE,
         {10, 10, 40, 30}},
        {"partly_off_surface", u"Point", kCentre, OPAQUE, {-12, -6, 18, 9}},
        {"tiny_box", u"LV20", kCentre, OPAQUE, {30, 30, 32, 31}},
        {"empty_box", u"LV20", kCentre, OPAQUE, {30, 30, 30, 45}},
        {"reversed_box", u"LV20", kCentre, OPAQUE, {50, 50, 20, 20}},
        {"huge_box", u"LV20", kCentre, OPAQUE, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    for (const ClipCase& c : cases) {
        Surface s(70, 60);
        s.Pattern(0x40);
        auto before = s.Pixels();
        SetBkMode(s.dc, c.mode);
        SetBkColor(s.dc, RGB(255, 0, 0));
        RECT box = c.box;
        DrawTextW(s.dc, c.text, -1, &box, c.format);
        auto after = s.Pixels();
        int inside = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                bool in = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
                if (!in) {
                    ASSERT_EQ(after[y * s.width + x], before[y * s.width + x])
                        << c.name << " drew at " << x << "," << y;
                } else if (after[y * s.width + x] != before[y * s.width + x]) {
                    ++inside;
                }
            }
        }
        if (static_cast<long long>(c.box.right) - c.box.left >= 20) {
            EXPECT_GT(inside, 0) << c.name << " drew nothing";
        }
    }
}

TEST(Text, NoClipLetsTheTextRunPastItsRectangle) {
    Surface s(80, 30);
    BitBlt(s.dc, 0, 0, 80, 30, nullptr, 0, 0, WHITENESS);
    RECT box{30, 5, 40, 20};
    DrawTextW(s.dc, u"Point Point", -1, &box, kCentre | DT_NOCLIP);
    Ink ink = FindInk(s, 0xFFFFFF);
    EXPECT_LT(ink.left, 30);
    EXPECT_GT(ink.right, 40);
}

TEST(Text, CalcRectMeasuresWithoutDrawing) {
    Surface s(60, 40);
    s.Pattern(3);
    auto before = s.Pixels();
    RECT r{5, 7, 6, 8};
    int h = DrawTextW(s.dc, u"LV20", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(s.Pixels(), before);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_GT(r.right - r.left, 10);
    // Two lines are twice as high; the explicit count limits the text.
    RECT two{0, 0, 100, 100};
    EXPECT_EQ(DrawTextW(s.dc, u"LV\nLV", -1, &two, DT_CALCRECT), 2 * h);
    RECT part{0, 0, 100, 100}, whole{0, 0, 100, 100};
    DrawTextW(s.dc, u"LV20", 2, &part, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(s.dc, u"LV", -1, &whole, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(part.right, whole.right);
    // Prefix marks take no room unless DT_NOPREFIX.
    RECT amp{0, 0, 100, 100}, noAmp{0, 0, 100, 100};
    DrawTextW(s.dc, u"&LV", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(s.dc, u"&LV", -1, &noAmp, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(amp.right, whole.right);
    EXPECT_GT(noAmp.right, whole.right);
}

TEST(Text, OpaqueFillsTheTextExtentAndTransparentDoesNot) {
    RECT measure{4, 4, 200, 200};
    Surface s(60, 30);
    const int h = DrawTextW(s.dc, u"LV20", -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        BitBlt(s.dc, 0, 0, 60, 30, nullptr, 0, 0, WHITENESS);
        SetBkMode(s.dc, mode);
        SetBkColor(s.dc, RGB(0, 0, 255));
        SetTextColor(s.dc, RGB(255, 0, 0));
        RECT box{4, 4, 60, 30};
        DrawTextW(s.dc, u"LV20", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
        auto px = s.Pixels();
        int red = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) {
                std::uint32_t p = px[y * 60 + x];
                bool inExtent = x >= 4 && x < measure.right && y >= 4 && y < 4 + h;
                if (mode == OPAQUE && inExtent) {
                    // A blend of red text and blue background: no green, red + blue = 255.
                    ASSERT_EQ((p >> 8) & 0xFF, 0u) << x << "," << y;
                    ASSERT_NEAR(static_cast<int>((p >> 16) & 0xFF) + static_cast<int>(p & 0xFF),
                                255, 1);
                } else if (!inExtent || mode == TRANSPARENT) {
                    // Elsewhere white, or white blended towards red.
                    ASSERT_EQ(p >> 16, 0xFFu) << x << "," << y;
                    ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
                }
                red += p == 0xFF0000;
            }
        }
        EXPECT_GT(red, 3) << "some fully covered pixels";
    }
}

TEST(Text, DefaultsAreBlackOnOpaqueWhite) {
    Surface s(10, 10);
    EXPECT_EQ(SetTextColor(s.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(s.dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(s.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(s.dc, 7), 0);
    EXPECT_EQ(SetBkMode(s.dc, OPAQUE), TRANSPARENT);
}

// Laying text out measures glyphs; only drawing rasterises them, each once, and the advances a
// measure gave are the ones drawing uses.
TEST(Text, GlyphsAreRasterisedWhenFirstDrawnNotWhenMeasured) {
    vantrel::gdi::ResetFontForTesting(false);
    Surface s(80, 20);
    const auto before = s.Pixels();
    RECT measured{0, 0, 0, 0};
    ASSERT_GT(DrawTextW(s.dc, u"Wave", -1, &measured, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_GT(measured.right, 0);
    EXPECT_EQ(vantrel::gdi::InkedGlyphs(), 0u);
    EXPECT_EQ(s.Pixels(), before);
    RECT box{0, 0, 80, 20};
    DrawTextW(s.dc, u"Wave", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_EQ(vantrel::gdi::InkedGlyphs(), 4u);
    EXPECT_NE(s.Pixels(), before);
    DrawTextW(s.dc, u"vaWe", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_EQ(vantrel::gdi::InkedGlyphs(), 4u) << "each glyph is rasterised once";
    DrawTextW(s.dc, u"Wax", -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_EQ(vantrel::gdi::InkedGlyphs(), 5u);
}

TEST(Text, WithoutAFontLabelsAreSkippedWithOneMessage) {
    vantrel::gdi::ResetFontForTesting(true);
    Surface s(40, 20);
    s.Pattern(5);
    auto before = s.Pixels();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        RECT box{0, 0, 30, 15};
        EXPECT_EQ(DrawTextW(s.dc, u"Point", -1, &box, kCentre), 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    vantrel::gdi::ResetFontForTesting(false);
    EXPECT_EQ(s.Pixels(), before);
    EXPECT_NE(err.find("font"), std::string::npos);
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line only: " << err;
    // Drawing goes on.
    EXPECT_TRUE(BitBlt(s.dc, 0, 0, 5, 5, nullptr, 0, 0, BLACKNESS));
    RECT box{0, 0, 30, 15};
    EXPECT_GT(DrawTextW(s.dc, u"Point", -1, &box, kCentre), 0) << "font back after reset";
}

} // namespace
