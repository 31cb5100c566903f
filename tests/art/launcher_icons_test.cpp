// launcher_icons_test.cpp: the committed launcher icons (resources/icons/) and their preview sheet
// (docs/icons.png) are what the generator draws now, and each size is a whole gem drawn for its
// own grid: filling the square, closed by its outline, whole pixels below 64; the maskable icon
// is a full square with the gem inside the safe circle.
#include "launcher_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vantrel::tilegen::ArgbPicture;

bool ReadPng(const std::string& relative, ArgbPicture& picture) {
    std::string path = std::string(VANTREL_SOURCE_DIR) + "/" + relative;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.argb.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    return png_image_finish_read(&image, nullptr, picture.argb.data(), 0, nullptr) != 0;
}

std::uint32_t At(const ArgbPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>(y) * p.width + x];
}

class LauncherIcon : public ::testing::TestWithParam<int> {};

TEST_P(LauncherIcon, IsCommittedAsDrawn) {
    const int size = GetParam();
    ArgbPicture committed;
    std::string name = "resources/icons/" + vantrel::tilegen::LauncherIconName(size);
    ASSERT_TRUE(ReadPng(name, committed)) << name << " is missing: run the art target";
    ArgbPicture drawn = vantrel::tilegen::DrawLauncherIcon(size);
    ASSERT_EQ(committed.width, size);
    ASSERT_EQ(committed.height, size);
    EXPECT_TRUE(committed.argb == drawn.argb) << name << " is stale: run the art target";
}

TEST_P(LauncherIcon, IsAWholeGemFillingItsSquare) {
    const int size = GetParam();
    ArgbPicture icon = vantrel::tilegen::DrawLauncherIcon(size);
    int left = size, right = -1, top = size, bottom = -1, colours = 0;
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = At(icon, x, y);
            std::uint32_t alpha = c >> 24;
            if (size < 64) { // whole pixels: clear, the half-tone, or opaque
                EXPECT_TRUE(alpha == 0 || alpha == 0x99 || alpha == 0xff)
                    << size << "px at " << x << "," << y << " alpha " << alpha;
            }
            if (alpha >= 0x80) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
            if (alpha != 0xff)
                continue;
            if ((c & 0xffffff) != 0 && std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                ++colours;
            }
            // Closed outline: a coloured pixel never touches the clear or the square's edge.
            if ((c & 0xffffff) == 0)
                continue;
            auto solid = [&](int nx, int ny) {
                return nx >= 0 && ny >= 0 && nx < size && ny < size &&
                       At(icon, nx, ny) >> 24 == 0xff;
            };
            EXPECT_TRUE(solid(x - 1, y) && solid(x + 1, y) && solid(x, y - 1) && solid(x, y + 1))
                << size << "px: facet pixel " << x << "," << y << " is not enclosed";
        }
    // The gem spans its square (less a 1/32 margin from 32 pixels up), not a shrunken copy.
    const int margin = size / 32, square = size - 2 * margin;
    EXPECT_EQ(top, margin) << size << "px";
    EXPECT_GE(right - left + 1, square * 0.96 - 1) << size << "px";
    EXPECT_GE(bottom - top + 1, square * 0.97 - 1) << size << "px";
    // The brilliant's table, crown and pavilion tones all survive, even at 16 pixels.
    EXPECT_GE(colours, 6) << size << "px";
}

INSTANTIATE_TEST_SUITE_P(EverySize, LauncherIcon,
                         ::testing::ValuesIn(vantrel::tilegen::kLauncherSizes));

TEST(MaskableIcon, IsCommittedAsDrawnAndKeepsTheGemInTheSafeCircle) {
    const int size = vantrel::tilegen::kMaskableSize;
    ArgbPicture committed;
    std::string name = "resources/icons/" + vantrel::tilegen::MaskableIconName();
    ASSERT_TRUE(ReadPng(name, committed)) << name;
    ArgbPicture drawn = vantrel::tilegen::DrawMaskableIcon(size);
    EXPECT_TRUE(committed.argb == drawn.argb) << name << " is stale: run the art target";

    const double centre = size / 2.0, radius = vantrel::tilegen::kSafeRadius * size;
    int gem = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = At(drawn, x, y);
            ASSERT_EQ(c >> 24, 0xffu) << "the maskable icon is see-through at " << x << "," << y;
            if (c == vantrel::tilegen::kMaskableBackground)
                continue;
            ++gem;
            EXPECT_LE(std::hypot(x + 0.5 - centre, y + 0.5 - centre), radius)
                << "gem pixel outside the safe circle at " << x << "," << y;
        }
    EXPECT_GT(gem, size * size / 8); // a gem, not a speck
}

TEST(IconSheet, IsCommittedAsDrawn) {
    ArgbPicture committed;
    ASSERT_TRUE(ReadPng("docs/icons.png", committed));
    ArgbPicture drawn = vantrel::tilegen::DrawIconSheet();
    ASSERT_EQ(committed.width, drawn.width);
    ASSERT_EQ(committed.height, drawn.height);
    EXPECT_TRUE(committed.argb == drawn.argb) << "docs/icons.png is stale: run the art target";
}

} // namespace
