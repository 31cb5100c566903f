// icon_pixels.cpp: a build step that decodes a PNG with libpng's simplified reader and writes a
// C++ source holding its pixels as 0xAARRGGBB words, row 0 at the top, so the program shows its
// window icon without decoding (and without paging in the PNG and zlib code) at every start.
//   vantrel_icon_pixels IN.png OUT.cpp SYMBOL
// Defines vantrel::embedded::SYMBOL[], SYMBOLWidth and SYMBOLHeight; exits 1 with a message
// when the picture cannot be read or written.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vantrel_icon_pixels IN.png OUT.cpp SYMBOL\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "vantrel_icon_pixels: cannot read %s as a PNG\n", argv[1]);
        return 1;
    }
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        std::fprintf(stderr, "vantrel_icon_pixels: %s is not an icon of 1 to 1024 pixels a side\n",
                     argv[1]);
        return 1;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "vantrel_icon_pixels: cannot decode %s\n", argv[1]);
        return 1;
    }
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "vantrel_icon_pixels: cannot write %s\n", temporary.c_str());
        return 1;
    }
    const char* symbol = argv[3];
    std::fprintf(out,
                 "// Generated from %s by vantrel_icon_pixels; do not edit.\n"
                 "#include <cstdint>\n\n"
                 "namespace vantrel::embedded {\n"
                 "extern const int %sWidth = %u;\n"
                 "extern const int %sHeight = %u;\n"
                 "alignas(16) extern const std::uint32_t %s[] = {",
                 argv[1], symbol, image.width, symbol, image.height, symbol);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        std::fprintf(out, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ", argb[i]);
    }
    std::fprintf(out, "\n};\n} // namespace vantrel::embedded\n");
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "vantrel_icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
