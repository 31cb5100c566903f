// host_sdl_window.cpp: full screen for the desktop window. The layout already shows the largest
// whole factor that fits whatever size the window has, centred on white, so full screen is only
// the size the desktop gives. Calls SDL.
#include "hosts/host_sdl_window.h"

#include <vantrel/notice.h>

#include <string>

namespace vantrel::sdl {

WindowKey WindowKeyFor(SDL_Keycode key, bool fullScreen, bool dialogOpen) {
    if (key == SDLK_F11) {
        return WindowKey::ToggleFullScreen;
    }
    // In a dialog Escape is the dialog's own (it cancels it); the window stays as it is.
    if (key == SDLK_ESCAPE && fullScreen && !dialogOpen) {
        return WindowKey::LeaveFullScreen;
    }
    return WindowKey::None;
}

namespace {

// The window manager can make a window full screen of its own accord (its key, its menu); SDL
// keeps no flag of that, but the window then covers its whole display.
bool CoversItsDisplay(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0 && w >= bounds.w &&
           h >= bounds.h;
}

} // namespace

bool IsFullScreen(SDL_Window* window) {
    return window != nullptr &&
           ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 || CoversItsDisplay(window));
}

bool SetFullScreen(SDL_Window* window, bool on) {
    if (window == nullptr) {
        return false;
    }
    // Full screen that the window manager made is left the same way as our own: SDL asks the
    // window manager to end it only for a state SDL knows of.
    const bool known = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!on && !known && CoversItsDisplay(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Notice(std::string("cannot ") + (on ? "enter" : "leave") + " full screen (" +
               SDL_GetError() + ")");
        return false;
    }
    return true;
}

} // namespace vantrel::sdl
