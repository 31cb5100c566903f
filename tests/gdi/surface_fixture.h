// surface_fixture.h: small memory surfaces with known patterns, a pixel read-out and a rectangle
// comparison, shared by the drawing tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "vantrel/gdi.h"

namespace gdi_test {

inline bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A memory context with its own bitmap; frees both (in the order the game uses) when it goes.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ replaced = nullptr;
    int width = 0;
    int height = 0;

    Surface(int w, int h) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        replaced = SelectObject(dc, bitmap);
    }
    ~Surface() {
        SelectObject(dc, replaced);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Fills every pixel with a value that names its position and a tag, so any misplaced copy
    // shows up as a wrong value.
    void Pattern(std::uint32_t tag) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = (tag << 16) | (static_cast<std::uint32_t>(y) << 8) |
                                  static_cast<std::uint32_t>(x);
                SetPixel(dc, x, y, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
            }
        }
    }
    std::vector<std::uint32_t> Pixels() const {
        int w = 0, h = 0;
        std::vector<std::uint32_t> px;
        vantrel::ReadDcPixels(dc, w, h, px);
        return px;
    }
};

} // namespace gdi_test
