// png_file.cpp: the strip preview and the icons, through libpng's simplified writer.
#include "png_file.h"

#include <png.h>

#include <vector>

namespace vantrel::tilegen {
namespace {

bool Write(const std::string& path, png_image& image, const void* pixels, int stride,
           std::string& error) {
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace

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
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    return Write(path, image, rgb.data(), w * 3, error);
}

bool WriteArgbPng(const std::string& path, const ArgbPicture& picture, std::string& error) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(picture.argb.size() * 4);
    for (std::uint32_t c : picture.argb)
        for (int shift : {16, 8, 0, 24})
            rgba.push_back(static_cast<std::uint8_t>(c >> shift));
    png_image image{};
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    return Write(path, image, rgba.data(), picture.width * 4, error);
}

} // namespace vantrel::tilegen
