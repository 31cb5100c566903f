// make_icons.cpp: writes the desktop's icons of the program, PNGs of 16 to 256 pixels made from
// icon 101 of its resources by nearest-neighbour scaling. Run by the build; calls the platform's
// resource reader (LoadIconW, IconImage) and libpng.
#include <windows.h>

#include <vantrel/resources.h>

#include "res/res_internal.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kIconId = 101;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// Each target pixel takes the source pixel under its top-left corner, so whole factors copy blocks
// and the 16-colour picture keeps its hard edges at every size.
std::vector<std::uint32_t> ScaleNearest(const std::vector<std::uint32_t>& argb, int width,
                                        int height, int size) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sx = x * width / size;
            int sy = y * height / size;
            out[static_cast<std::size_t>(y) * size + x] =
                argb[static_cast<std::size_t>(sy) * width + sx];
        }
    }
    return out;
}

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& argb, int size,
              std::string& error) {
    std::vector<png_byte> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<png_byte>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<png_byte>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<png_byte>(argb[i]);
        rgba[i * 4 + 3] = static_cast<png_byte>(argb[i] >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        error = "cannot write " + path.string() + ": " + image.message;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR  (writes OUTDIR/NxN/apps/vantrel.png)\n", argv[0]);
        return 2;
    }
    HICON icon = LoadIconW(vantrel::ProgramModule(), MAKEINTRESOURCEW(kIconId));
    if (icon == nullptr) {
        std::fprintf(stderr, "make_icons: the program's resources hold no icon %d\n", kIconId);
        return 1;
    }
    for (int size : kSizes) {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
        if (!vantrel::res::IconImage(icon, size, width, height, argb) || width <= 0 ||
            height <= 0 || argb.size() != static_cast<std::size_t>(width) * height) {
            std::fprintf(stderr, "make_icons: icon %d has no image for %d pixels\n", kIconId, size);
            return 1;
        }
        std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                    (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string error;
        if (ec ||
            !WritePng(dir / "vantrel.png", ScaleNearest(argb, width, height, size), size, error)) {
            std::fprintf(stderr, "make_icons: %s\n",
                         ec ? ("cannot make " + dir.string()).c_str() : error.c_str());
            return 1;
        }
    }
    DestroyIcon(icon);
    return 0;
}
