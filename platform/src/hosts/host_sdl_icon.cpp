// host_sdl_icon.cpp: the launcher icon resources/icons/vantrel-64.png as pixels, decoded when the
// program was built (tools/icon_pixels); between the generated array and the SDL host.
#include "hosts/host_sdl_icon.h"

namespace vantrel::embedded {
extern const int kLauncherIconArgbWidth;
extern const int kLauncherIconArgbHeight;
extern const std::uint32_t kLauncherIconArgb[];
} // namespace vantrel::embedded

namespace vantrel::sdl {

const IconPixels& LauncherIcon() {
    static const IconPixels icon{
        embedded::kLauncherIconArgbWidth, embedded::kLauncherIconArgbHeight,
        std::vector<std::uint32_t>(embedded::kLauncherIconArgb,
                                   embedded::kLauncherIconArgb +
                                       static_cast<std::size_t>(embedded::kLauncherIconArgbWidth) *
                                           embedded::kLauncherIconArgbHeight)};
    return icon;
}

} // namespace vantrel::sdl
