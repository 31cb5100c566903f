// committed_art.h: reads the committed artwork files and gives the tests a view of the strip:
// the stored form's palette and its pixels by picture position (row 0 at the top).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art_test {

// The whole file under the source tree, empty when it cannot be read.
std::vector<std::uint8_t> ReadSourceFile(const std::string& relative);

// Little-endian fields.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at);
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at);

// The stored form of the strip: resources/tiles.bmp without its 14-byte file header.
std::vector<std::uint8_t> StoredStrip();

constexpr int kPaletteOffset = 40;
constexpr int kPixelOffset = 40 + 88 * 4;
constexpr int kWidth = 300;
constexpr int kHeight = 60;

struct Strip {
    std::vector<std::uint8_t> stored;
    std::uint32_t colour(int index) const; // 0x00RRGGBB of a palette entry
    int at(int x, int y) const;            // palette index; (0, 0) is the picture's top left
};

Strip LoadStrip();

// Hue in degrees, 0 <= hue < 360; -1 for a grey.
double Hue(std::uint32_t rgb);

} // namespace art_test
