// host_sdl_target.h: what the desktop window is drawn on: its own framebuffer when it has one,
// else SDL's renderer with a streaming texture; the screen scaled by the layout's whole factor,
// the margins around it white. Used by the SDL host alone; calls SDL and the layout arithmetic.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/host_sdl_layout.h"

namespace vantrel::sdl {

class WindowTarget {
  public:
    WindowTarget() = default;
    ~WindowTarget();
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    // The window it draws on, once made; Release before the window is destroyed.
    void Attach(SDL_Window* window);
    void Release();
    // The window changed size: the target is made again, the layout now.
    void Resized();
    // The window lost what it showed (an expose, its first showing): the next Show draws all.
    void NeedsWhole() { needWhole_ = true; }
    bool NeedsRepair() const { return stale_ || needWhole_; }
    const sdl::Layout& Layout() const { return layout_; }

    // Puts the screen rectangle `dirty` of `screen` (kScreenWidth x kScreenHeight) on the desktop,
    // or the whole window when it needs it.
    void Show(const std::uint32_t* screen, PixelRect dirty);

  private:
    void RefreshLayout();
    bool EnsureTarget();
    PixelRect Compose(const std::uint32_t* screen, PixelRect dirty);
    bool Flush(PixelRect changed);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> staging_;
    bool direct_ = false;
    bool stale_ = true;
    bool needWhole_ = true;
    sdl::Layout layout_;
};

} // namespace vantrel::sdl
