// tiles_bitmap_test.cpp: the stored form of the committed tile strip: size, header, palette,
// row order, the end bytes, and the plain squares.
#include "committed_art.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace art_test;

TEST(TilesBitmap, FileIsAFileHeaderThenTheStoredForm) {
    auto file = ReadSourceFile("resources/tiles.bmp");
    ASSERT_EQ(file.size(), 14u + 18394u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), 14u + 18394u);
    EXPECT_EQ(U32(file, 6), 0u);
    EXPECT_EQ(U32(file, 10), 14u + 40u + 352u);
}

TEST(TilesBitmap, InfoHeaderFields) {
    auto s = StoredStrip();
    ASSERT_EQ(s.size(), 18394u);
    struct Field {
        const char* name;
        std::size_t at;
        int bytes;
        std::uint32_t value;
    };
    const Field fields[] = {
        {"header size", 0, 4, 40},   {"width", 4, 4, 300},         {"height", 8, 4, 60},
        {"planes", 12, 2, 1},        {"bits per pixel", 14, 2, 8}, {"compression", 16, 4, 0},
        {"image size", 20, 4, 0},    {"x pixels/m", 24, 4, 2834},  {"y pixels/m", 28, 4, 2834},
        {"colours used", 32, 4, 88}, {"important", 36, 4, 88},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.bytes == 2 ? U16(s, f.at) : U32(s, f.at), f.value) << f.name;
}

TEST(TilesBitmap, PaletteLayout) {
    Strip s = LoadStrip();
    EXPECT_EQ(s.colour(0), 0x000000u);
    EXPECT_EQ(s.colour(1), 0xffffffu);
    EXPECT_EQ(s.colour(84), 0xccccccu);
    EXPECT_EQ(s.colour(85), 0x999999u);
    EXPECT_EQ(s.colour(86), 0x666666u);
    EXPECT_EQ(s.colour(87), 0x333333u);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 88; ++i) {
        EXPECT_EQ(s.stored[kPaletteOffset + 4 * i + 3], 0) << "reserved byte of entry " << i;
        seen.insert(s.colour(i));
    }
    EXPECT_EQ(seen.size(), 88u) << "palette entries repeat";

    // 2..83: web-safe chromatic colours from magenta round through blue, cyan, green, yellow and
    // orange to red, crimsons (hue 345 and up) counted with the reds at the end.
    double previous = 1000;
    for (int i = 2; i <= 83; ++i) {
        std::uint32_t c = s.colour(i);
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((c >> shift) & 0xff) % 0x33, 0u) << "entry " << i << " not web-safe";
        double h = Hue(c);
        ASSERT_GE(h, 0) << "entry " << i << " is a grey";
        double key = h >= 345 ? h - 360 : h;
        EXPECT_LE(key, previous) << "entry " << i << " out of hue order";
        previous = key;
    }
    EXPECT_GE(Hue(s.colour(2)), 270) << "the hue run starts with the magentas and violets";
}

TEST(TilesBitmap, RowsAreStoredBottomUp) {
    // The never-drawn squares fill the top row of the picture at x 240..299; the bottom row of
    // the picture, below the digits 8 and 9, is white. Stored bottom-up, the first stored row is
    // white there and the last stored row dark grey.
    auto s = StoredStrip();
    ASSERT_EQ(s.size(), 18394u);
    for (int x = 240; x < 300; ++x) {
        EXPECT_EQ(s[kPixelOffset + x], 1) << "first stored row, x " << x;
        EXPECT_EQ(s[kPixelOffset + 59 * 300 + x], 87) << "last stored row, x " << x;
    }
}

TEST(TilesBitmap, EndsWithTwoZeroBytes) {
    auto s = StoredStrip();
    ASSERT_EQ(s.size(), 18394u);
    EXPECT_EQ(s[18392], 0);
    EXPECT_EQ(s[18393], 0);
}

TEST(TilesBitmap, PlainSquares) {
    Strip s = LoadStrip();
    const struct { int column, index; } squares[] = {{0, 1}, {8, 87}, {9, 87}};
    for (auto sq : squares)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(s.at(30 * sq.column + x, y), sq.index)
                    << "square " << sq.column << " at " << x << "," << y;
}

} // namespace
