// host_sdl_icon.h: the picture the desktop shows for the program's window (title bar, task bar,
// window switcher): the launcher icon built into the program as pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace vantrel::sdl {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, row 0 at the top; empty if unreadable
};

const IconPixels& LauncherIcon();

} // namespace vantrel::sdl
