// host_sdl_target.cpp: the desktop window's drawing target. Calls SDL and the layout
// arithmetic only.
#include "hosts/host_sdl_target.h"

namespace vantrel::sdl {
namespace {
// Paints the game's screen, scaled, into a desktop window and repaints only what changed where it
// can. Show runs Compose, which gets a target through EnsureTarget and draws into it, then Flush,
// which puts the result on the desktop. Two flags steer this: `stale_` asks for a new target,
// `needWhole_` for a full repaint, and a new target always sets the second. Pixels go straight
// into the window surface when its format allows, else through `staging_`.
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
    // The texture goes first: destroying a renderer frees its textures too, which would leave
    // `texture_` dangling.
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // Only forgotten, not freed: the surface belongs to the window, and SDL frees it.
    surface_ = nullptr;
    window_ = nullptr;
}

void WindowTarget::Resized() {
    stale_ = true;
    RefreshLayout();
}

void WindowTarget::Show(const std::uint32_t* screen, PixelRect dirty) {
    if (window_ == nullptr) {
        return;
    }
    // A failed Flush has set `stale_`, so the second Compose fetches a new surface and draws
    // everything. There is one retry; if that fails as well, `stale_` stays set and NeedsRepair
    // reports it.
    if (!Flush(Compose(screen, dirty))) {
        needWhole_ = true;
        Flush(Compose(screen, PixelRect{}));
    }
}

void WindowTarget::RefreshLayout() {
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    // Window size and drawable size are asked for separately because they differ on a high-density
    // display, for instance 400 x 300 units over 800 x 600 pixels.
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
    // With neither surface nor texture, as after a failed attempt, the work below is tried again
    // even though `stale_` is already clear.
    if (!stale_ && (surface_ != nullptr || texture_ != nullptr)) {
        return true;
    }
    stale_ = false;
    needWhole_ = true;
    surface_ = nullptr;
    // Once a renderer exists the window surface is not asked for again, as SDL does not allow both
    // on one window.
    if (renderer_ == nullptr) {
        surface_ = SDL_GetWindowSurface(window_);
    }
    if (surface_ != nullptr) {
        Uint32 format = surface_->format->format;
        // Direct drawing needs pixels laid out as 0x00RRGGBB and a row length in whole 32-bit
        // pixels, because the scaling steps through rows in pixels, not bytes.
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
        // Measured again now that the target exists, so that the texture and the staging buffer
        // get the size really drawn to.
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
        // SDL gives the pitch in bytes: 1600 bytes are 400 pixels. It can exceed the drawable
        // width when rows are padded.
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
        // ScaleScreen takes `dirty` in screen pixels and returns the rectangle in drawable pixels,
        // which is what the copying below and Flush work with.
        changed = sdl::ScaleScreen(layout_, screen, dirty, pixels, pitch);
    }
    if (direct_) {
        if (SDL_MUSTLOCK(surface_)) {
            SDL_UnlockSurface(surface_);
        }
    } else if (!changed.Empty()) {
        // The first changed pixel: with a pitch of 640, top 10 and left 20 it is number 6420.
        const std::uint32_t* from =
            staging_.data() + static_cast<std::size_t>(changed.top) * pitch + changed.left;
        int w = changed.right - changed.left;
        int h = changed.bottom - changed.top;
        if (surface_ != nullptr) {
            if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
                return PixelRect{};
            }
            // Counted in bytes, since the window's format may use another pixel size: with a pitch
            // of 1280, 2 bytes a pixel, top 10 and left 20 the offset is 12840.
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
        // The whole texture is copied even for a small change, because SDL does not promise that
        // the renderer's back buffer survives a present.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }
    // Nothing was composed, so there is nothing to show; true keeps Show from retrying.
    if (surface_ == nullptr || changed.Empty()) {
        return true;
    }
    SDL_Rect rect{changed.left, changed.top, changed.right - changed.left,
                  changed.bottom - changed.top};
    if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) {
        // The surface no longer fits the window, as after a resize; this makes the next
        // EnsureTarget fetch another.
        stale_ = true;
        return false;
    }
    return true;
}

} // namespace vantrel::sdl
