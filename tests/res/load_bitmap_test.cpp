// load_bitmap_test.cpp: bitmaps loaded with LoadBitmapW and selected into a memory surface show,
// pixel for pixel, the palette colour of each stored index with the rows the right way up.
#include "res_builder.h"

#include <gtest/gtest.h>

#include <vantrel/resources.h>

#include <windows.h>

using namespace restest;

namespace {

// The 88 colours laid out as the tile strip stores them: black, white, 82 web-safe colours,
// then four greys.
std::vector<std::uint32_t> StripPalette() {
    std::vector<std::uint32_t> p = {0x000000, 0xFFFFFF};
    const std::uint32_t steps[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (int i = 0; p.size() < 84; ++i) {
        p.push_back((steps[(i / 36) % 6] << 16) | (steps[(i / 6) % 6] << 8) |
                    steps[i % 6 == 0 ? 5 : i % 6]);
    }
    for (std::uint32_t grey : {0xCCCCCCu, 0x999999u, 0x666666u, 0x333333u}) {
        p.push_back(grey);
    }
    return p;
}

// Reads every pixel of a loaded bitmap through a memory surface, as 0x00RRGGBB.
std::vector<std::uint32_t> Surface(HBITMAP bitmap, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ replaced = SelectObject(dc, bitmap);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    }
    SelectObject(dc, replaced);
    DeleteDC(dc);
    return pixels;
}

TEST(LoadBitmap, StoredFormFixtureShowsEachIndexColourTheRightWayUp) {
    // 8 x 3, bottom-up; every row distinct, so a flipped picture cannot pass.
    const std::vector<std::uint32_t> palette = StripPalette();
    const std::uint8_t top[8] = {1, 0, 1, 2, 40, 83, 84, 87};
    const std::uint8_t middle[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    const std::uint8_t bottom[8] = {85, 86, 3, 50, 60, 70, 1, 0};
    Bytes rows;
    for (const std::uint8_t* row : {bottom, middle, top}) {
        // Byte by byte: GCC 12 at -O3 misreads a range insert here (-Wstringop-overflow).
        for (int x = 0; x < 8; ++x) {
            rows.push_back(row[x]);
        }
    }
    rows.push_back(0); // the stored form ends with two zero bytes
    rows.push_back(0);
    Bytes image = EmptyImage();
    AddEntry(image, 2, 105, Dib(8, 3, 8, palette, rows));
    static Bytes kept = image;
    std::string error;
    HINSTANCE module = vantrel::RegisterModule(kept.data(), kept.size(), error);
    ASSERT_NE(module, nullptr) << error;

    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(105));
    ASSERT_NE(bitmap, nullptr);
    const std::vector<std::uint32_t> shown = Surface(bitmap, 8, 3);
    const std::uint8_t* picture[3] = {top, middle, bottom};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(shown[static_cast<std::size_t>(y * 8 + x)], palette[picture[y][x]])
                << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(shown[0], 0xFFFFFFu) << "index 1 is white";
    DeleteObject(bitmap);
}

TEST(LoadBitmap, ProgramTileStripMatchesItsStoredIndices) {
    HINSTANCE module = vantrel::ProgramModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(105), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(module, found), 18394u);
    const auto* stored =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(stored, nullptr);

    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(105));
    ASSERT_NE(bitmap, nullptr);
    const std::vector<std::uint32_t> shown = Surface(bitmap, 300, 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            const std::uint8_t index = stored[392 + (59 - y) * 300 + x];
            const std::uint8_t* entry = stored + 40 + 4 * index;
            const std::uint32_t want = (entry[2] << 16) | (entry[1] << 8) | entry[0];
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 300 + x)], want) << x << "," << y;
        }
    }
    DeleteObject(bitmap);
}

TEST(LoadBitmap, MalformedOrMissingBitmapsGiveNoBitmap) {
    Bytes shortRows = Dib(8, 3, 8, StripPalette(), Bytes(23, 1));
    Bytes image = EmptyImage();
    AddEntry(image, 2, 1, shortRows);
    AddEntry(image, 2, 2, Bytes(12, 0));
    AddEntry(image, 2, 3, Dib(9000, 1, 8, {0}, Bytes(9000, 0))); // larger than a surface may be
    static Bytes kept = image;
    std::string error;
    HINSTANCE module = vantrel::RegisterModule(kept.data(), kept.size(), error);
    ASSERT_NE(module, nullptr) << error;
    for (int id : {1, 2, 3, 4}) {
        EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(id)), nullptr) << id;
    }
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(105)), nullptr);
    EXPECT_EQ(LoadBitmapW(module, nullptr), nullptr);
}

} // namespace
