// host_sdl_window.h: what the desktop window keeps of its own, outside the game: its factor and
// place, remembered between runs, and full screen, with the keys that switch it. Between the
// desktop host and SDL's window calls; the key rule is a plain function, for tests.
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/host_sdl_settings.h"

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

// Where a new window goes and at what whole factor.
struct WindowPlacement {
    int scale = 1;
    int x = SDL_WINDOWPOS_UNDEFINED;
    int y = SDL_WINDOWPOS_UNDEFINED;
};

// The window's factor and place as a window (full screen says nothing of either), read from the
// settings file before the window is made and written back once as it closes; and the state of
// the full-screen keys.
class WindowState {
  public:
    // --scale (`requested`, 0 for none) wins; then the factor the window was closed at, while
    // the display still has room for it; then the largest that fits. The remembered place counts
    // while it is still on some display.
    WindowPlacement Choose(int requested);
    // Tracks `window` from its first showing on, until it closes.
    void Attach(SDL_Window* window);
    // The window moved or changed size: keeps its place and `factor`, unless full screen.
    void Track(int factor);
    // The window is about to close: its factor and place are saved, once, and it is tracked no
    // more. A start that showed no window leaves the file alone, and so does one that found a
    // file it could not read as its own.
    void Closing(int factor);

    // F11, pressed or let go: true when the key is the window's (it switches full screen).
    bool TakeF11(const SDL_KeyboardEvent& key, int factor);
    // Escape, pressed (`down`) or let go, as the window system routes it with `dialogUp`: true
    // when the window keeps it (it leaves full screen; its release goes with it).
    bool TakeEscape(bool down, bool dialogUp);

  private:
    SDL_Window* window_ = nullptr;
    std::string path_;
    WindowSettings windowed_; // saved as the window closes
    bool remembered_ = false;
    bool mayRemember_ = false; // not over a file that was there and not ours
    bool escapeTaken_ = false; // the Escape that left full screen: its release is ours too
};

} // namespace vantrel::sdl
