// host_sdl_icon.cpp: the launcher icon resources/icons/vantrel-64.png as pixels, decoded when the
// program was built (tools/icon_pixels), and hands the window its icon (between the generated
// array, the SDL host and SDL).
#include "hosts/host_sdl_icon.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace vantrel::embedded {
// Chooses and prepares the picture SDL shows for the window. The built-in pixel array is wrapped
// once as an IconPixels and takes precedence; a picture supplied by the caller is enlarged by
// repeating pixels and serves only when the built-in one has none. Both hold their rows without
// padding, which the surface handed to SDL relies on.
extern const int kLauncherIconArgbWidth;
extern const int kLauncherIconArgbHeight;
extern const std::uint32_t kLauncherIconArgb[];
} // namespace vantrel::embedded

namespace vantrel::sdl {
namespace {

constexpr int kIconTargetSize = 64;

} // namespace

const IconPixels& LauncherIcon() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the array is copied only once.
    static const IconPixels icon{
        embedded::kLauncherIconArgbWidth, embedded::kLauncherIconArgbHeight,
        std::vector<std::uint32_t>(embedded::kLauncherIconArgb,
                                   embedded::kLauncherIconArgb +
                                       static_cast<std::size_t>(embedded::kLauncherIconArgbWidth) *
                                           embedded::kLauncherIconArgbHeight)};
    return icon;
}

IconPixels ScaledIcon(int width, int height, const std::uint32_t* argb) {
    IconPixels icon;
    if (argb == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return icon;
    }
    // Integer division keeps an enlarged side within 64: 16x8 gives 4 and ends at 64x32, while
    // 48x48 gives 1 and stays as it is. Above 64 the quotient is 0, and max keeps the picture at
    // its own size.
    const int factor = std::max(1, kIconTargetSize / std::max(width, height));
    icon.width = width * factor;
    icon.height = height * factor;
    icon.argb.resize(static_cast<std::size_t>(icon.width) * icon.height);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            icon.argb[static_cast<std::size_t>(y) * icon.width + x] =
                argb[static_cast<std::size_t>(y / factor) * width + x / factor];
        }
    }
    return icon;
}

void ApplyIcon(SDL_Window* window, const IconPixels& fallback) {
    const IconPixels& launcher = LauncherIcon();
    const IconPixels& icon = launcher.argb.empty() ? fallback : launcher;
    if (window == nullptr || icon.argb.empty()) {
        return;
    }
    // The surface borrows these pixels instead of copying them, so the icon must outlive it; SDL's
    // parameter is not const, hence the cast.
    void* pixels = const_cast<std::uint32_t*>(icon.argb.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        // SDL keeps its own copy of the icon, so the surface can go at once; freeing it leaves the
        // borrowed pixels alone.
        SDL_FreeSurface(surface);
    }
}

} // namespace vantrel::sdl
