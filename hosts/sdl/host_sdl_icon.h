// host_sdl_icon.h: the picture the desktop shows for the program's window (title bar, task bar,
// window switcher): the launcher icon built into the program as pixels, or else the icon the
// program gives its window. Between the desktop host and SDL.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace vantrel::sdl {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, row 0 at the top; empty if unreadable
};

const IconPixels& LauncherIcon();

// `argb` (`width` x `height`) at the whole factor that brings it nearest 64 pixels: docks and
// task bars draw the window's icon large, and a whole-factor copy keeps it sharp there. Empty
// for no picture or one larger than 1024 pixels a side.
IconPixels ScaledIcon(int width, int height, const std::uint32_t* argb);

// Gives `window` the launcher icon, or `fallback` when that cannot be read; nothing when neither
// has pixels.
void ApplyIcon(SDL_Window* window, const IconPixels& fallback);

} // namespace vantrel::sdl
