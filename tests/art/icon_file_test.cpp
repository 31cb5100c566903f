// icon_file_test.cpp: the committed icon file: a 32 x 32 and a 16 x 16 image, 4 bits a pixel,
// each with its AND mask, showing a little window with a navy title bar and red on white.
#include "committed_art.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace art_test;

struct Image {
    int size = 0;
    std::vector<std::uint32_t> colour; // 0x00RRGGBB per pixel, row 0 at the top
    std::vector<bool> transparent;
};

// Decodes image `i` of the icon file, checking its directory entry and header on the way.
Image Decode(const std::vector<std::uint8_t>& f, int i, int wantSize) {
    Image im;
    std::size_t entry = 6 + 16 * i;
    EXPECT_EQ(f[entry], wantSize);
    EXPECT_EQ(f[entry + 1], wantSize);
    EXPECT_EQ(f[entry + 2], 16) << "colour count";
    EXPECT_EQ(U16(f, entry + 4), 1u) << "planes";
    EXPECT_EQ(U16(f, entry + 6), 4u) << "bits per pixel";
    std::uint32_t bytes = U32(f, entry + 8), at = U32(f, entry + 12);
    int n = wantSize;
    std::size_t xorRow = (n * 4 + 31) / 32 * 4, andRow = (n + 31) / 32 * 4;
    EXPECT_EQ(bytes, 40 + 64 + (xorRow + andRow) * n);
    if (at + static_cast<std::size_t>(bytes) > f.size()) {
        ADD_FAILURE() << "image " << i << " runs past the end of the file";
        return im;
    }
    EXPECT_EQ(U32(f, at), 40u);
    EXPECT_EQ(U32(f, at + 4), static_cast<std::uint32_t>(n));
    EXPECT_EQ(U32(f, at + 8), static_cast<std::uint32_t>(2 * n)) << "colour and mask rows";
    EXPECT_EQ(U16(f, at + 12), 1u);
    EXPECT_EQ(U16(f, at + 14), 4u);
    EXPECT_EQ(U32(f, at + 16), 0u) << "uncompressed";
    im.size = n;
    std::size_t pal = at + 40, bits = pal + 64, mask = bits + xorRow * n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::size_t row = static_cast<std::size_t>(n - 1 - y); // bottom-up
            int ix = (f[bits + row * xorRow + x / 2] >> (x % 2 ? 0 : 4)) & 15;
            std::size_t p = pal + 4 * ix;
            im.colour.push_back((f[p + 2] << 16) | (f[p + 1] << 8) | f[p]);
            im.transparent.push_back((f[mask + row * andRow + x / 8] >> (7 - x % 8)) & 1);
        }
    return im;
}

int Count(const Image& im, std::uint32_t colour) {
    int n = 0;
    for (std::size_t i = 0; i < im.colour.size(); ++i)
        n += !im.transparent[i] && im.colour[i] == colour;
    return n;
}

TEST(IconFile, TwoFourBitImagesWithMasks) {
    auto f = ReadSourceFile("resources/vantrel.ico");
    ASSERT_GE(f.size(), 6u + 32u);
    EXPECT_EQ(U16(f, 0), 0u);
    EXPECT_EQ(U16(f, 2), 1u) << "icon type";
    ASSERT_EQ(U16(f, 4), 2u) << "image count";
    std::size_t large = 40 + 64 + (16 + 4) * 32, small = 40 + 64 + (8 + 4) * 16;
    EXPECT_EQ(f.size(), 6 + 32 + large + small);
    EXPECT_EQ(U32(f, 6 + 12), 6u + 32u) << "first image follows the directory";
    EXPECT_EQ(U32(f, 22 + 12), 6u + 32u + large) << "second image follows the first";
    Image big = Decode(f, 0, 32), little = Decode(f, 1, 16);
    ASSERT_EQ(big.size, 32);
    ASSERT_EQ(little.size, 16);

    for (const Image* im : {&big, &little}) {
        int clear = 0;
        for (std::size_t i = 0; i < im->colour.size(); ++i)
            if (im->transparent[i]) {
                ++clear;
                // Where the mask lets the background through, the colour must add nothing.
                EXPECT_EQ(im->colour[i], 0u) << "size " << im->size << " pixel " << i;
            }
        EXPECT_GT(clear, 0) << "size " << im->size << " has no transparent pixel";
        EXPECT_LT(clear, im->size * im->size / 3) << "size " << im->size;
        // Navy title bar across the upper part, grey frame, white client, red in it.
        EXPECT_GE(Count(*im, 0x000080), im->size * 3 / 2) << "size " << im->size;
        EXPECT_GE(Count(*im, 0xc0c0c0) + Count(*im, 0x808080), im->size * 2) << "size " << im->size;
        EXPECT_GE(Count(*im, 0xffffff), im->size * 3) << "size " << im->size;
        EXPECT_GE(Count(*im, 0xff0000), im->size / 2) << "size " << im->size;
        for (int i = 0; i < im->size * im->size; ++i)
            if (!im->transparent[i] && im->colour[i] == 0x000080) {
                EXPECT_LT(i / im->size, im->size / 3) << "title bar pixel below the top third";
            }
    }

    // The small image's red is two lines that cross: some red pixel has red on all four
    // diagonals.
    bool crossing = false;
    auto red = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 16 && y < 16 && !little.transparent[y * 16 + x] &&
               little.colour[y * 16 + x] == 0xff0000;
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            crossing = crossing || (red(x, y) && red(x - 1, y - 1) && red(x + 1, y + 1) &&
                                    red(x + 1, y - 1) && red(x - 1, y + 1));
    EXPECT_TRUE(crossing);
}

} // namespace
