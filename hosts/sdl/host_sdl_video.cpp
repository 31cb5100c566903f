// host_sdl_video.cpp: starting SDL's video on the desktop there is, and naming that desktop.
// Calls SDL and the environment only.
#include "hosts/host_sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace vantrel::sdl {
namespace {

// Which desktop the window lives on, so that the window system's single-instance rendezvous
// finds copies on the same display and no others: the driver and its display, without an
// X screen number (":0.0" and ":0" are one desktop).
std::string DesktopName(const char* driver) {
    std::string name = driver != nullptr ? driver : "";
    const char* display = nullptr;
    if (name == "x11") {
        display = std::getenv("DISPLAY");
    } else if (name == "wayland") {
        display = std::getenv("WAYLAND_DISPLAY");
        if (display == nullptr || *display == 0) {
            display = "wayland-0";
        }
    }
    std::string where = display != nullptr ? display : "";
    if (name == "x11") {
        std::size_t colon = where.rfind(':');
        std::size_t dot = where.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos) {
            where.resize(dot);
        }
    }
    return "sdl-" + name + ":" + where;
}

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

} // namespace

bool StartVideo(std::string& error, std::string& desktop, bool& started) {
    // The lean path: the window's own framebuffer, no OpenGL context (a quarter of the start-up
    // time and a tenth of the memory under Mesa).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window is the game's WM_CLOSE to handle, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A puzzle left on screen must not keep the desktop awake or out of compositing.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL would otherwise fall back to a driver that draws nowhere (or print its probes' noise)
    // and a player would wait for a window that never comes. A driver named outright in
    // SDL_VIDEODRIVER (kmsdrm on a console, offscreen for experiments) is taken at its word.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = driver != nullptr && *driver != 0;
    if (!chosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        error = "no desktop display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (!chosen) {
        // Only the desktops that are there: no probing of the others, no fallback.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, !HasEnv("WAYLAND_DISPLAY") ? "x11"
                                          : !HasEnv("DISPLAY")       ? "wayland"
                                                                     : "x11,wayland");
    }
    // The game takes keys, never text, so its input method needs no table of compose sequences:
    // reading the locale's (thousands of lines, a character at a time) was half of SDL's start.
    // One the user names is still read; nothing started later inherits the empty one.
    const bool composeNamed = HasEnv("XCOMPOSEFILE");
    if (!composeNamed) {
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    const bool init = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!composeNamed) {
        unsetenv("XCOMPOSEFILE");
    }
    if (!init) {
        error = std::string("no desktop display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    started = true;
    const char* current = SDL_GetCurrentVideoDriver();
    if (!chosen && current != nullptr &&
        (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0)) {
        error = std::string("no desktop display to open a window on (only SDL's ") + current +
                " driver started)";
        return false;
    }
    desktop = DesktopName(current);
    return true;
}

} // namespace vantrel::sdl
