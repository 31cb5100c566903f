// host_sdl_window.cpp: the desktop window's own state: full screen and the keys that switch it,
// and its factor and place kept between runs. The layout already shows the largest whole factor
// that fits whatever size the window has, centred on white, so full screen is only the size the
// desktop gives. Calls SDL and the settings file.
#include "hosts/host_sdl_window.h"

#include <vantrel/basics.h>
#include <vantrel/notice.h>

#include "hosts/host_sdl_layout.h"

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

namespace {

// Whether a window's corner at (x, y) would be on one of the displays there are now.
bool OnSomeDisplay(int x, int y) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && x >= bounds.x && y >= bounds.y &&
            x < bounds.x + bounds.w - kScreenWidth / 2 &&
            y < bounds.y + bounds.h - kScreenHeight / 2) {
            return true;
        }
    }
    return false;
}

} // namespace

WindowPlacement WindowState::Choose(int requested) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = SDL_Rect{0, 0, kScreenWidth, kScreenHeight + kDecorationAllowance};
    }
    path_ = SettingsPath();
    const WindowSettings remembered = LoadSettings(path_, mayRemember_);
    const int fits = ChooseScale(0, usable.w, usable.h);
    WindowPlacement placement;
    placement.scale = requested > 0                                      ? requested
                      : remembered.scale > 0 && remembered.scale <= fits ? remembered.scale
                                                                         : fits;
    const bool placed = remembered.placed && OnSomeDisplay(remembered.x, remembered.y);
    if (placed) {
        placement.x = remembered.x;
        placement.y = remembered.y;
    }
    windowed_.scale = placement.scale;
    windowed_.placed = placed;
    windowed_.x = remembered.x;
    windowed_.y = remembered.y;
    return placement;
}

void WindowState::Attach(SDL_Window* window) {
    window_ = window;
}

void WindowState::Track(int factor) {
    if (window_ == nullptr || IsFullScreen(window_)) {
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // SDL reports where the picture's corner is but places a new window by its frame's: kept as
    // the frame's, the window comes back exactly where it was.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    windowed_.scale = factor;
    windowed_.placed = true;
    windowed_.x = x;
    windowed_.y = y;
}

void WindowState::Closing(int factor) {
    if (window_ != nullptr && !remembered_ && mayRemember_) {
        remembered_ = true;
        Track(factor);
        SaveSettings(path_, windowed_);
    }
    window_ = nullptr;
}

bool WindowState::TakeF11(const SDL_KeyboardEvent& key, int factor) {
    if (key.keysym.sym != SDLK_F11 || window_ == nullptr) {
        return false;
    }
    if (key.type == SDL_KEYDOWN && key.repeat == 0) {
        const bool full = IsFullScreen(window_);
        if (!full) {
            Track(factor);
        }
        SetFullScreen(window_, !full);
    }
    return true;
}

bool WindowState::TakeEscape(bool down, bool dialogUp) {
    if (window_ == nullptr) {
        return false;
    }
    if (!down) {
        const bool taken = escapeTaken_;
        escapeTaken_ = false;
        return taken;
    }
    if (WindowKeyFor(SDLK_ESCAPE, IsFullScreen(window_), dialogUp) != WindowKey::LeaveFullScreen) {
        return false;
    }
    escapeTaken_ = true;
    SetFullScreen(window_, false);
    return true;
}

} // namespace vantrel::sdl
