// host_sdl_window.h: the desktop window's full-screen state: which keys switch it (a plain rule,
// for tests), and the switch itself over SDL. Between the desktop host and SDL's window calls.
#pragma once

#include <SDL.h>

namespace vantrel::sdl {

enum class WindowKey {
    None,             // the key goes on to the game
    ToggleFullScreen, // F11, either way
    LeaveFullScreen,  // Escape while full screen with no dialog up
};

// What a key press does to the window before the game sees it.
WindowKey WindowKeyFor(SDL_Keycode key, bool fullScreen, bool dialogOpen);

// Full screen as the desktop knows it: asked for with F11 here or by the window manager.
bool IsFullScreen(SDL_Window* window);
// Covers the whole display at the desktop's own mode (no mode change), or returns to the window;
// false, with one line told (Notice), when SDL refuses.
bool SetFullScreen(SDL_Window* window, bool on);

} // namespace vantrel::sdl
