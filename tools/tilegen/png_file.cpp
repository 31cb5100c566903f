// png_file.cpp: the nearest-neighbour preview of the strip, through libpng's simplified writer.
#include "png_file.h"

#include <png.h>

#include <vector>

namespace vantrel::tilegen {

bool WriteStripPng(const std::string& path, const IndexedStrip& strip, int scale,
                   std::string& error) {
    const int w = kStripWidth * scale, h = kStripHeight * scale;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = strip.palette[strip.pixels[(y / scale) * kStripWidth + x / scale]];
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace vantrel::tilegen
