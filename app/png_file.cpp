// png_file.cpp: RGB PNG output through libpng's simplified API, into an OutputFile. libpng (and
// zlib under it) is loaded when the first picture is written, not at every start: only the
// headless outputs write pictures.
#include "app/png_file.h"

#include <dlfcn.h>
#include <png.h>

#include "app/output_file.h"

#include <cstring>

namespace vantrel {

namespace {

#define VANTREL_TEXT(x) #x
#define VANTREL_NAME(x) VANTREL_TEXT(x)
constexpr const char* kLibrary = "libpng" VANTREL_NAME(PNG_LIBPNG_VER_MAJOR)
    VANTREL_NAME(PNG_LIBPNG_VER_MINOR) ".so." VANTREL_NAME(PNG_LIBPNG_VER_SONUM);

struct Library {
    decltype(&png_image_write_to_stdio) write = nullptr;
    decltype(&png_image_free) free = nullptr;
    std::string error; // why it did not load
};

// Loaded once and kept for the process's life.
const Library& Png() {
    static const Library library = [] {
        Library l;
        void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            l.write =
                reinterpret_cast<decltype(l.write)>(dlsym(handle, "png_image_write_to_stdio"));
            l.free = reinterpret_cast<decltype(l.free)>(dlsym(handle, "png_image_free"));
        }
        if (l.write == nullptr || l.free == nullptr) {
            const char* why = dlerror();
            l.error = std::string(kLibrary) + " does not load: " + (why != nullptr ? why : "?");
            l.write = nullptr;
        }
        return l;
    }();
    return library;
}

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
    const Library& png = Png();
    if (png.write == nullptr) {
        error = path + ": cannot write the PNG file (" + png.error + ")";
        out.Abandon();
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (png.write(&image, out.Stream(), 0, rgb.data(), width * 3, nullptr) == 0) {
        error = path + ": cannot write the PNG file (" + image.message + ")";
        png.free(&image);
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
