// dib_test.cpp: decoding of stored bitmaps: a small fixture in each depth read back pixel by
// pixel with its rows in order, and a table of malformed bitmaps refused without a crash.
#include "res/dib.h"
#include "res_builder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace restest;
using vantrel::res::DecodeDib;
using vantrel::res::DecodeIconDib;
using vantrel::res::DibPixels;

namespace {

const std::vector<std::uint32_t> kPalette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x3366CC};

// 4 x 3, 8 bits, bottom-up: the stored rows are the picture's rows 2, 1, 0.
Bytes Fixture8() {
    Bytes rows = {
        4, 3, 2, 1, // picture row 2
        0, 1, 0, 1, // picture row 1
        1, 2, 3, 4, // picture row 0
    };
    return Dib(4, 3, 8, kPalette, rows);
}

TEST(Dib, EightBitBottomUpGivesPaletteColoursInPictureOrder) {
    DibPixels p;
    std::string error;
    ASSERT_TRUE(DecodeDib(Fixture8(), p, error)) << error;
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.height, 3);
    const std::vector<std::uint32_t> want = {
        0xFFFFFF, 0xFF0000, 0x00FF00, 0x3366CC, // row 0 at the top
        0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, //
        0x3366CC, 0x00FF00, 0xFF0000, 0xFFFFFF,
    };
    EXPECT_EQ(p.pixels, want);
}

TEST(Dib, OtherDepthsAndTopDownRows) {
    struct Case {
        const char* name;
        Bytes dib;
        std::vector<std::uint32_t> want;
    };
    // 3 x 2 pictures; rows padded to four bytes.
    Bytes rows24 = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, // bottom row: red green blue
                    1, 2, 3,   4, 5,   6, 7,   8, 9, 0, 0, 0};
    Bytes topDown24 = Dib(3, -2, 24, {}, rows24);
    Bytes rows32 = {0, 0, 255, 0x80, 0, 255, 0, 0, 255, 0, 0, 0, // alpha byte ignored
                    1, 2, 3,   0,    4, 5,   6, 0, 7,   8, 9, 0};
    Bytes rows4 = {0x12, 0x30, 0, 0, 0x44, 0x40, 0, 0};
    Bytes rows1 = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    Bytes rows16 = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0, 0, 0x21, 0x04, 0, 0};
    const Case cases[] = {
        {"24-bit bottom-up",
         Dib(3, 2, 24, {}, rows24),
         {0x030201, 0x060504, 0x090807, 0xFF0000, 0x00FF00, 0x0000FF}},
        {"24-bit top-down",
         topDown24,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x030201, 0x060504, 0x090807}},
        {"32-bit",
         Dib(3, 2, 32, {}, rows32),
         {0x030201, 0x060504, 0x090807, 0xFF0000, 0x00FF00, 0x0000FF}},
        {"4-bit",
         Dib(3, 2, 4, kPalette, rows4),
         {0x3366CC, 0x3366CC, 0x3366CC, 0xFFFFFF, 0xFF0000, 0x00FF00}},
        {"1-bit",
         Dib(3, 2, 1, {0x000000, 0xFFFFFF}, rows1),
         {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"16-bit 5-5-5",
         Dib(3, 2, 16, {}, rows16),
         {0xFFFFFF, 0x000000, 0x080808, 0xFF0000, 0x00FF00, 0x0000FF}},
    };
    for (const Case& c : cases) {
        DibPixels p;
        std::string error;
        ASSERT_TRUE(DecodeDib(c.dib, p, error)) << c.name << ": " << error;
        EXPECT_EQ(p.width, 3) << c.name;
        EXPECT_EQ(p.height, 2) << c.name;
        EXPECT_EQ(p.pixels, c.want) << c.name;
    }
}

Bytes Patched(Bytes b, std::size_t at, std::uint32_t value) {
    b[at] = static_cast<std::uint8_t>(value);
    b[at + 1] = static_cast<std::uint8_t>(value >> 8);
    b[at + 2] = static_cast<std::uint8_t>(value >> 16);
    b[at + 3] = static_cast<std::uint8_t>(value >> 24);
    return b;
}

TEST(Dib, MalformedBitmapsAreRefused) {
    const Bytes good = Fixture8();
    const Bytes truncated(good.begin(), good.end() - 1);
    Bytes planes = good;
    planes[12] = 2;
    Bytes bits = good;
    bits[14] = 7;
    Bytes outside = good;
    outside.back() = 5; // palette holds five colours: 0 to 4
    struct Case {
        const char* name;
        Bytes dib;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 39)},
        {"header size 0", Patched(good, 0, 0)},
        {"header size past the end", Patched(good, 0, 108)}, // 72 bytes in all
        {"header size huge", Patched(good, 0, 0xFFFFFFF0)},
        {"width 0", Patched(good, 4, 0)},
        {"negative width", Patched(good, 4, static_cast<std::uint32_t>(-4))},
        {"height 0", Patched(good, 8, 0)},
        {"most negative height", Patched(good, 8, 0x80000000)},
        {"width that overflows a row", Patched(good, 4, 0x7FFFFFFF)},
        {"sides too large together", Patched(Patched(good, 4, 16384), 8, 16384)},
        {"planes 2", planes},
        {"7 bits per pixel", bits},
        {"run-length compressed", Patched(good, 16, 1)},
        {"bit fields", Patched(good, 16, 3)},
        {"palette larger than 8 bits allow", Patched(good, 32, 257)},
        {"palette past the end", Patched(good, 32, 200)},
        {"pixels cut short", truncated},
        {"rows past the end", Patched(good, 8, 4)},
        {"index past the palette", outside},
    };
    for (const Case& c : cases) {
        DibPixels p;
        std::string error;
        EXPECT_FALSE(DecodeDib(c.dib, p, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Dib, EveryPrefixOfABitmapIsReadOrRefusedSafely) {
    const Bytes good = Fixture8();
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes prefix(good.begin(), good.begin() + static_cast<long>(n));
        DibPixels p;
        std::string error;
        EXPECT_FALSE(DecodeDib(prefix, p, error)) << n;
    }
}

TEST(Dib, IconImageTakesTransparencyFromItsMask) {
    // 2 x 2, 4 bits; the header counts colour and mask rows together.
    Bytes rows = {0x21, 0, 0, 0, 0x34, 0, 0, 0,  // colours, bottom row first
                  0x80, 0, 0, 0, 0x40, 0, 0, 0}; // mask: bottom-left and top-right see through
    // Sixteen palette entries are implied by a count of 0, so all are given.
    std::vector<std::uint32_t> palette = kPalette;
    palette.resize(16, 0);
    Bytes dib = Dib(2, 4, 4, palette, rows, 0);
    DibPixels p;
    std::string error;
    ASSERT_TRUE(DecodeIconDib(dib, p, error)) << error;
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels,
              (std::vector<std::uint32_t>{0xFF00FF00, 0x003366CC, 0x00FF0000, 0xFFFFFFFF}));

    Bytes noMask(dib.begin(), dib.end() - 4);
    EXPECT_FALSE(DecodeIconDib(noMask, p, error));
    EXPECT_FALSE(DecodeIconDib(Patched(dib, 8, 3), p, error)) << "odd doubled height";
    EXPECT_FALSE(DecodeIconDib(Patched(dib, 8, static_cast<std::uint32_t>(-4)), p, error));
}

} // namespace
