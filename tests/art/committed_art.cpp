// committed_art.cpp: file reading and the strip view for the artwork tests.
#include "committed_art.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <vantrel/basics.h>

namespace art_test {

std::vector<std::uint8_t> ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 2 <= b.size() ? vantrel::ReadLe16(b.data() + at) : 0xffffffffu;
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 4 <= b.size() ? vantrel::ReadLe32(b.data() + at) : 0xffffffffu;
}

std::vector<std::uint8_t> StoredStrip() {
    auto file = ReadSourceFile("resources/tiles.bmp");
    if (file.size() < 14)
        return {};
    return {file.begin() + 14, file.end()};
}

std::uint32_t Strip::colour(int index) const {
    std::size_t at = kPaletteOffset + 4 * static_cast<std::size_t>(index);
    return (stored[at + 2] << 16) | (stored[at + 1] << 8) | stored[at];
}

int Strip::at(int x, int y) const {
    // Rows are stored from the bottom of the picture up.
    return stored[kPixelOffset + static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x];
}

Strip LoadStrip() {
    Strip s{StoredStrip()};
    // Pad a short file so that a failed size check does not turn into reads past the end.
    if (s.stored.size() < kPixelOffset + kWidth * kHeight)
        s.stored.resize(kPixelOffset + kWidth * kHeight, 0xff);
    return s;
}

double Hue(std::uint32_t rgb) {
    double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    if (d == 0)
        return -1;
    double h = hi == r   ? 60 * (g - b) / d
               : hi == g ? 60 * ((b - r) / d + 2)
                         : 60 * ((r - g) / d + 4);
    return h < 0 ? h + 360 : h;
}

} // namespace art_test
