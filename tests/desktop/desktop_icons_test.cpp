// desktop_icons_test.cpp: the icons the build drew for the desktop: each size is icon 101 scaled
// by nearest neighbour from its best image, see-through where the icon's mask is.
#include <windows.h>

#include <vantrel/resources.h>

#include "res/res_internal.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

bool ReadPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.argb.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    return png_image_finish_read(&image, nullptr, picture.argb.data(), 0, nullptr) != 0;
}

class DesktopIcons : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcons, AreIcon101ScaledByNearestNeighbour) {
    const int size = GetParam();
    HICON icon = LoadIconW(vantrel::ProgramModule(), MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    Picture source;
    ASSERT_TRUE(vantrel::res::IconImage(icon, size, source.width, source.height, source.argb));
    // The 16-pixel icon has an image of its own; every larger size comes from the 32-pixel one.
    EXPECT_EQ(source.width, size == 16 ? 16 : 32);

    Picture drawn;
    std::string path = std::string(VANTREL_ICON_DIR) + "/" + std::to_string(size) + "x" +
                       std::to_string(size) + "/apps/vantrel.png";
    ASSERT_TRUE(ReadPng(path, drawn)) << path;
    ASSERT_EQ(drawn.width, size);
    ASSERT_EQ(drawn.height, size);
    int clear = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t want =
                source.argb[static_cast<std::size_t>(y * source.height / size) * source.width +
                            x * source.width / size];
            std::uint32_t got = drawn.argb[static_cast<std::size_t>(y) * size + x];
            // Where the mask shows the background the colour does not matter, only the alpha.
            if ((want >> 24) == 0) {
                ASSERT_EQ(got >> 24, 0u) << x << "," << y;
                ++clear;
            } else {
                ASSERT_EQ(got, want) << x << "," << y;
            }
        }
    }
    EXPECT_GT(clear, 0) << "the icon's mask was lost";
    DestroyIcon(icon);
}

INSTANTIATE_TEST_SUITE_P(EverySize, DesktopIcons, ::testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
