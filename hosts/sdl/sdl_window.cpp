// sdl_window.cpp: the desktop window's SDL side: what it is drawn on (its own framebuffer when
// it has one, else SDL's renderer with a streaming texture; the screen scaled by the layout's
// whole factor, the margins white), its full screen and the keys that switch it, its factor and
// place kept between runs, and its icon (the launcher icon resources/icons/vantrel-64.png,
// decoded when the program was built by tools/icon_pixels). The layout already shows the largest
// whole factor that fits whatever size the window has, centred on white, so full screen is only
// the size the desktop gives. Calls SDL, the settings file and the layout arithmetic.
#include "hosts/sdl/sdl_host.h"

#include <vantrel/basics.h>
#include <vantrel/notice.h>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace vantrel::embedded {
extern const int kLauncherIconArgbWidth;
extern const int kLauncherIconArgbHeight;
extern const std::uint32_t kLauncherIconArgb[];
} // namespace vantrel::embedded

namespace vantrel::sdl {

// ---- The drawing target

namespace {
constexpr std::uint32_t kWhite = 0x00FFFFFF;
} // namespace

WindowTarget::~WindowTarget() {
    Release();
}

void WindowTarget::Attach(SDL_Window* window) {
    window_ = window;
    stale_ = true;
    RefreshLayout();
}

void WindowTarget::Release() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    surface_ = nullptr;
    window_ = nullptr;
}

void WindowTarget::Resized() {
    stale_ = true;
    RefreshLayout();
}

PixelRect WindowTarget::Show(const std::uint32_t* screen, PixelRect dirty) {
    if (window_ == nullptr) {
        return PixelRect{};
    }
    PixelRect shown = Compose(screen, dirty);
    if (!Flush(shown)) {
        needWhole_ = true;
        shown = Compose(screen, PixelRect{});
        Flush(shown);
    }
    return shown;
}

void WindowTarget::RefreshLayout() {
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (surface_ != nullptr) {
        dw = surface_->w;
        dh = surface_->h;
    } else if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    } else {
        SDL_GetWindowSizeInPixels(window_, &dw, &dh);
    }
    layout_ = sdl::ComputeLayout(ww, wh, dw, dh);
}

// Makes sure the drawing target matches the window; after a resize the old one is gone.
bool WindowTarget::EnsureTarget() {
    if (!stale_ && (surface_ != nullptr || texture_ != nullptr)) {
        return true;
    }
    stale_ = false;
    needWhole_ = true;
    surface_ = nullptr;
    if (renderer_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
    }
    if (surface_ != nullptr) {
        Uint32 format = surface_->format->format;
        direct_ = format == SDL_PIXELFORMAT_RGB888 && surface_->pitch % 4 == 0;
        RefreshLayout();
    } else {
        // No framebuffer of the window's own (some desktops have none): draw through SDL's
        // renderer instead, still scaling ourselves.
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (renderer_ == nullptr) {
                return false;
            }
        }
        RefreshLayout();
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     layout_.drawableWidth, layout_.drawableHeight);
        if (texture_ == nullptr) {
            return false;
        }
        direct_ = false;
    }
    if (!direct_) {
        staging_.assign(static_cast<std::size_t>(layout_.drawableWidth) * layout_.drawableHeight,
                        kWhite);
    }
    return true;
}

// Draws the changed part of the screen (all of it, margins too, when the window needs it) on
// the target, ready for Flush; returns the drawable rectangle to show.
PixelRect WindowTarget::Compose(const std::uint32_t* screen, PixelRect dirty) {
    if (!EnsureTarget()) {
        return PixelRect{};
    }
    bool full = needWhole_;
    needWhole_ = false;
    PixelRect drawable{0, 0, layout_.drawableWidth, layout_.drawableHeight};
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    if (direct_) {
        if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
            return PixelRect{};
        }
        pixels = static_cast<std::uint32_t*>(surface_->pixels);
        pitch = surface_->pitch / 4;
    } else {
        pixels = staging_.data();
        pitch = layout_.drawableWidth;
    }
    PixelRect changed;
    if (full) {
        sdl::FillMargins(layout_, pixels, pitch);
        sdl::ScaleScreen(layout_, screen, PixelRect{0, 0, kScreenWidth, kScreenHeight}, pixels,
                         pitch);
        changed = drawable;
    } else {
        changed = sdl::ScaleScreen(layout_, screen, dirty, pixels, pitch);
    }
    if (ringShown_) {
        changed = Union(changed, sdl::PaintRing(layout_, ringCell_, pixels, pitch));
    }
    if (direct_) {
        if (SDL_MUSTLOCK(surface_)) {
            SDL_UnlockSurface(surface_);
        }
    } else if (!changed.Empty()) {
        const std::uint32_t* from =
            staging_.data() + static_cast<std::size_t>(changed.top) * pitch + changed.left;
        int w = changed.right - changed.left;
        int h = changed.bottom - changed.top;
        if (surface_ != nullptr) {
            if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
                return PixelRect{};
            }
            auto* to = static_cast<std::uint8_t*>(surface_->pixels) +
                       static_cast<std::size_t>(changed.top) * surface_->pitch +
                       static_cast<std::size_t>(changed.left) * surface_->format->BytesPerPixel;
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, from, pitch * 4,
                              surface_->format->format, to, surface_->pitch);
            if (SDL_MUSTLOCK(surface_)) {
                SDL_UnlockSurface(surface_);
            }
        } else {
            SDL_Rect rect{changed.left, changed.top, w, h};
            SDL_UpdateTexture(texture_, &rect, from, pitch * 4);
        }
    }
    return changed;
}

// Puts the composed rectangle on the desktop; false when the target went away meanwhile.
bool WindowTarget::Flush(PixelRect changed) {
    if (window_ == nullptr) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }
    if (surface_ == nullptr || changed.Empty()) {
        return true;
    }
    SDL_Rect rect{changed.left, changed.top, changed.right - changed.left,
                  changed.bottom - changed.top};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
        stale_ = true;
        return false;
    }
    return true;
}

// ---- Full screen and the remembered place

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
        if (!full && !FullScreenGranted(window_)) {
            // Nothing would make the window full screen: it stays as it is, whole.
            if (!toldNoFullScreen_) {
                toldNoFullScreen_ = true;
                Notice("no full screen: the desktop has no window manager that makes one");
            }
            return true;
        }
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

// ---- The icon

namespace {

constexpr int kIconTargetSize = 64;

} // namespace

const IconPixels& LauncherIcon() {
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
    void* pixels = const_cast<std::uint32_t*>(icon.argb.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

} // namespace vantrel::sdl
