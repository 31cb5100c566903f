// png_file.cpp: RGB PNG output through libpng's simplified API, into an OutputFile.
#include "app/png_file.h"

#include <png.h>

#include "app/output_file.h"

#include <cstring>

namespace vantrel {

namespace {

// Encodes into the open output and puts it in place.
bool Encode(OutputFile& out, const std::string& path, const std::vector<std::uint32_t>& pixels,
            int stride, int sourceHeight, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || stride < 0 || sourceHeight < 0 ||
        pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(sourceHeight)) {
        error = path + ": no picture to write";
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
    for (int y = 0; y < height && y < sourceHeight; ++y) {
        for (int x = 0; x < width && x < stride; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_stdio(&image, out.Stream(), 0, rgb.data(), width * 3, nullptr) == 0) {
        error = path + ": cannot write the PNG file (" + image.message + ")";
        png_image_free(&image);
        out.Abandon();
        return false;
    }
    return out.Commit(error);
}

} // namespace

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int stride,
              int sourceHeight, int width, int height, std::string& error) {
    OutputFile out;
    return out.Open(path, error) &&
           Encode(out, path, pixels, stride, sourceHeight, width, height, error);
}

bool WritePngIn(int folderFd, const std::string& name, const std::string& shownAs,
                const std::vector<std::uint32_t>& pixels, int stride, int sourceHeight, int width,
                int height, std::string& error) {
    OutputFile out;
    return out.OpenIn(folderFd, name, shownAs, error) &&
           Encode(out, shownAs, pixels, stride, sourceHeight, width, height, error);
}

} // namespace vantrel
