// host_sdl_text_test.cpp: the text the window shows is one bit deep at every whole factor: the
// labels, the title, the menu and the About box's lines drawn as the game and the window system
// draw them, then enlarged by the desktop host's copy. Every pixel is the text colour or the
// background's, the ink stays inside the label's box, and a factor only repeats pixels.
#include <windows.h>

#include <vantrel/host.h>

#include "gdi/gdi_internal.h"
#include "hosts/sdl/window_model.h"
#include "native_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::sdl {
namespace {

// Every test here draws with the native builds' face.
[[maybe_unused]] const bool glyphs = testglyphs::ForTheBinary();

struct TextCase {
    const char16_t* text;
    COLORREF ink;
    COLORREF background;
    int mode; // OPAQUE: the label lays its own background down too; TRANSPARENT: only the ink
    UINT format;
};

constexpr UINT kLabel = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kTitleBar = RGB(0x2B, 0x3A, 0x55);
constexpr COLORREF kMenuBar = RGB(0xD6, 0xD3, 0xCE);
// Outside the box: any pixel of the text there would show as not this.
constexpr std::uint32_t kOutside = 0x00123456;

std::uint32_t Pixel(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

TEST(OneBitText, LabelsTitleMenuAndAboutLinesHaveNoGreyAtAnyFactor) {
    const TextCase cases[] = {
        {u"Point", kBlack, kWhite, OPAQUE, kLabel},
        {u"LV1", kBlack, kWhite, OPAQUE, kLabel},
        {u"LV20", kBlack, kWhite, OPAQUE, kLabel},
        {u"12345", kBlack, kWhite, OPAQUE, kLabel},
        {u"Vantrel", kWhite, kTitleBar, TRANSPARENT, kLeft},
        {u"About Vantrel", kWhite, kTitleBar, TRANSPARENT, kLeft},
        {u"OK", kWhite, RGB(0x4A, 0x5E, 0x84), TRANSPARENT, kLabel},
        {u"Tools", kBlack, kMenuBar, TRANSPARENT, kLabel},
        {u"Tools", kWhite, kTitleBar, TRANSPARENT, kLabel}, // pressed
        {u"About", kBlack, kWhite, TRANSPARENT, kLeft},
        {u"Reset", kWhite, kTitleBar, TRANSPARENT, kLeft},            // lit
        {u"Exit", RGB(0x80, 0x80, 0x80), kWhite, TRANSPARENT, kLeft}, // greyed
        {u"Yumbari Version 1.0", kBlack, kWhite, TRANSPARENT, DT_LEFT | DT_NOPREFIX},
        {u"Free software", kBlack, kWhite, TRANSPARENT, DT_LEFT},
    };
    // A box on the screen a label could have, with room around it to catch any ink outside.
    const RECT box{40, 100, 200, 116};
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
                                          kOutside);
        const RECT all{0, 0, kScreenWidth, kScreenHeight};
        HDC dc = gdi::CreateTargetDC(screen.data(), kScreenWidth, kScreenHeight, POINT{0, 0}, all);
        ASSERT_NE(dc, nullptr);
        // The box filled first, as the game and the window system do before their text.
        HBRUSH fill = CreateSolidBrush(c.background);
        FillRect(dc, &box, fill);
        DeleteObject(fill);
        SetBkMode(dc, c.mode);
        SetBkColor(dc, c.background);
        SetTextColor(dc, c.ink);
        RECT r = box;
        ASSERT_GT(DrawTextW(dc, c.text, -1, &r, c.format), 0) << "no font";
        gdi::DeleteTargetDC(dc);

        const std::uint32_t ink = Pixel(c.ink);
        const std::uint32_t back = Pixel(c.background);
        long long inked = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint32_t p = screen[static_cast<std::size_t>(y) * kScreenWidth + x];
                const bool inside =
                    x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!inside) {
                    ASSERT_EQ(p, kOutside) << "ink outside the box at " << x << "," << y;
                } else {
                    ASSERT_TRUE(p == ink || p == back)
                        << "grey pixel " << std::hex << p << " at " << std::dec << x << "," << y;
                    inked += p == ink ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inked, 10) << "no text drawn";

        for (int factor : {2, 3}) {
            const int w = kScreenWidth * factor;
            const int h = kScreenHeight * factor;
            const Layout layout = ComputeLayout(w, h, w, h);
            ASSERT_EQ(layout.factor, factor);
            std::vector<std::uint32_t> window(static_cast<std::size_t>(w) * h, 0);
            ScaleScreen(layout, screen.data(), PixelRect{0, 0, kScreenWidth, kScreenHeight},
                        window.data(), w);
            long long inkedHere = 0;
            for (int y = box.top * factor; y < box.bottom * factor; ++y) {
                for (int x = box.left * factor; x < box.right * factor; ++x) {
                    const std::uint32_t p = window[static_cast<std::size_t>(y) * w + x];
                    ASSERT_TRUE(p == ink || p == back)
                        << "factor " << factor << " at " << x << "," << y;
                    ASSERT_EQ(
                        p,
                        screen[static_cast<std::size_t>(y / factor) * kScreenWidth + x / factor]);
                    inkedHere += p == ink ? 1 : 0;
                }
            }
            EXPECT_EQ(inkedHere, inked * factor * factor) << "factor " << factor;
        }
    }
}

} // namespace
} // namespace vantrel::sdl
