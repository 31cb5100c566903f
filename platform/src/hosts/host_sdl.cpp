// host_sdl.cpp: the desktop host: one SDL2 window that shows the screen at a whole factor, the left
// mouse button as the stylus, keys as virtual keys, and frames paced by our own clock. Calls SDL
// and its layout, input, pacing, key, icon, full-screen and settings companions; of the window
// system above it only SetDesktopName, to say which desktop the window is on, and DialogOpen, as
// Escape in a dialog is the dialog's.
#include <vantrel/notice.h>
#include <vantrel/sdl_host.h>

#include <vantrel/window.h>

#include "hosts/host.h"
#include "hosts/host_sdl_icon.h"
#include "hosts/host_sdl_input.h"
#include "hosts/host_sdl_keys.h"
#include "hosts/host_sdl_layout.h"
#include "hosts/host_sdl_pacing.h"
#include "hosts/host_sdl_settings.h"
#include "hosts/host_sdl_window.h"
#include "utf8.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;
using sdl::PixelRect;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
// Docks and task bars draw the window's icon large; a whole-factor copy keeps it sharp there.
constexpr int kIconTargetSize = 64;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

void SleepUntilMs(double atMs) {
    auto at = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(atMs)));
    std::this_thread::sleep_until(at);
}

class SdlHost final : public Host {
  public:
    explicit SdlHost(const SdlHostOptions& options)
        : options_(options), pacer_(options.frameMs),
          screen_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, kWhite) {}

    ~SdlHost() override {
        Close();
        if (log_ != nullptr) {
            std::fclose(log_);
        }
        if (videoStarted_) {
            SDL_Quit();
        }
    }

    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool Start(std::string& error) {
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
            return Fail(error,
                        "no desktop display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                        "are not set)");
        }
        if (!chosen) {
            // Only the desktops that are there: no probing of the others, no fallback.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, !HasEnv("WAYLAND_DISPLAY") ? "x11"
                                              : !HasEnv("DISPLAY")       ? "wayland"
                                                                         : "x11,wayland");
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return Fail(error, std::string("no desktop display to open a window on (") +
                                   SDL_GetError() + ")");
        }
        videoStarted_ = true;
        const char* current = SDL_GetCurrentVideoDriver();
        if (!chosen && current != nullptr &&
            (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0)) {
            return Fail(error, std::string("no desktop display to open a window on (only SDL's ") +
                                   current + " driver started)");
        }
        SDL_StopTextInput();
        SetDesktopName(DesktopName(current));
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ == static_cast<Uint32>(-1)) {
            wakeEvent_ = SDL_USEREVENT; // none left to register: the first is ours anyway
        }
        if (const char* path = std::getenv("VANTREL_PRESENT_LOG"); path != nullptr && *path != 0) {
            logPath_ = path;
        }
        return true;
    }

    // The display was reached in Start; the window itself waits for the first frame, so a start
    // that ends early (another copy runs) makes no window at all.
    bool Open(std::string& error) override {
        if (closed_) {
            return Fail(error, "the desktop window was already closed");
        }
        if (!videoStarted_) {
            return Fail(error, "no desktop display");
        }
        return true;
    }

    void SetTitle(const std::u16string& title) override {
        title_ = Utf8FromUtf16(title);
        if (window_ != nullptr) {
            SDL_SetWindowTitle(window_, title_.c_str());
        }
    }

    void SetIcon(int width, int height, const std::uint32_t* argb) override {
        if (argb == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
            return;
        }
        int factor = std::max(1, kIconTargetSize / std::max(width, height));
        iconWidth_ = width * factor;
        iconHeight_ = height * factor;
        icon_.resize(static_cast<std::size_t>(iconWidth_) * iconHeight_);
        for (int y = 0; y < iconHeight_; ++y) {
            for (int x = 0; x < iconWidth_; ++x) {
                icon_[static_cast<std::size_t>(y) * iconWidth_ + x] =
                    argb[static_cast<std::size_t>(y / factor) * width + x / factor];
            }
        }
        ApplyIcon();
    }

    bool WaitEvent(HostEvent& event, int timeoutMs) override {
        double deadline = SteadyMs() + timeoutMs;
        for (;;) {
            if (queue_.Pop(event)) {
                return true;
            }
            if (!videoStarted_) {
                return false;
            }
            SDL_Event e;
            int got = 0;
            if (timeoutMs < 0) {
                got = SDL_WaitEvent(&e);
                if (got == 0) {
                    return false; // SDL itself failed; waiting again would only spin
                }
            } else {
                int left = static_cast<int>(std::ceil(deadline - SteadyMs()));
                got = SDL_WaitEventTimeout(&e, std::max(left, 0));
            }
            if (got != 0) {
                Handle(e);
                PumpEvents();
            }
            RepairWindow();
            if (queue_.Empty() && timeoutMs >= 0 && SteadyMs() >= deadline) {
                return false;
            }
        }
    }

    void Present(const std::uint32_t* pixels, int left, int top, int right, int bottom) override {
        if (closed_ || pixels == nullptr || !MakeWindow()) {
            return;
        }
        PixelRect dirty{std::max(left, 0), std::max(top, 0), std::min(right, kScreenWidth),
                        std::min(bottom, kScreenHeight)};
        // The game copies its whole picture every frame; only what really changed goes on to the
        // display, so a frame's upload (and with it when the frame appears) stays small.
        PixelRect changedPart;
        for (int y = dirty.top; y < dirty.bottom && dirty.left < dirty.right; ++y) {
            std::uint32_t* kept = &screen_[static_cast<std::size_t>(y) * kScreenWidth];
            const std::uint32_t* now = pixels + static_cast<std::size_t>(y) * kScreenWidth;
            int l = dirty.left;
            int r = dirty.right;
            while (l < r && kept[l] == now[l]) {
                ++l;
            }
            while (r > l && kept[r - 1] == now[r - 1]) {
                --r;
            }
            if (l == r) {
                continue;
            }
            std::memcpy(kept + l, now + l, static_cast<std::size_t>(r - l) * sizeof(std::uint32_t));
            if (changedPart.Empty()) {
                changedPart = PixelRect{l, y, r, y + 1};
            } else {
                changedPart = PixelRect{std::min(changedPart.left, l), changedPart.top,
                                        std::max(changedPart.right, r), y + 1};
            }
        }
        dirty = changedPart;
        if (!shown_) {
            SDL_ShowWindow(window_);
            shown_ = true;
            needFull_ = true;
        }
        // A move plays inside the game's handler: this is where the window stays alive, and where
        // the player's input is queued for after the move.
        PumpEvents();
        PixelRect changed = Compose(dirty);
        double at = pacer_.ShowAt(SteadyMs());
        SleepUntilMs(at);
        if (!Flush(changed)) {
            needFull_ = true;
            Flush(Compose(PixelRect{}));
        }
        pacer_.Shown(at);
        LogPresent();
    }

    std::uint32_t NowMs() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(SteadyMs()));
    }

    void BringToFront() override {
        if (window_ == nullptr) {
            return;
        }
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
            SDL_RestoreWindow(window_);
        }
        SDL_RaiseWindow(window_);
    }

    void Close() override {
        Remember();
        {
            std::lock_guard<std::mutex> lock(postMutex_);
            closed_ = true;
        }
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            surface_ = nullptr;
        }
    }

    // Any thread: hands an event to the thread that waits in WaitEvent and wakes it. The caller
    // stops posting before the host is destroyed.
    void PostFromAnyThread(const HostEvent& event) override {
        {
            std::lock_guard<std::mutex> lock(postMutex_);
            if (closed_ || !videoStarted_) {
                return;
            }
            posted_.push_back(event);
        }
        SDL_Event wake;
        SDL_zero(wake);
        wake.type = wakeEvent_;
        SDL_PushEvent(&wake);
    }

  private:
    // Present calls this for the first frame. Without a window the game cannot be seen or played:
    // say so once and close the program, as a player closing the window would.
    bool MakeWindow() {
        if (window_ != nullptr) {
            return true;
        }
        if (closed_ || !videoStarted_ || windowFailed_) {
            return false;
        }
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = SDL_Rect{0, 0, kScreenWidth, kScreenHeight + sdl::kDecorationAllowance};
        }
        settingsPath_ = sdl::SettingsPath();
        const sdl::WindowSettings remembered = sdl::LoadSettings(settingsPath_, mayRemember_);
        // --scale wins; then the factor the window was closed at, while the display still has
        // room for it; then the largest that fits.
        const int fits = sdl::ChooseScale(0, usable.w, usable.h);
        int scale = options_.scale > 0                                 ? options_.scale
                    : remembered.scale > 0 && remembered.scale <= fits ? remembered.scale
                                                                       : fits;
        const bool placed = remembered.placed && OnSomeDisplay(remembered.x, remembered.y);
        // Hidden while its icon and limits are set, then shown with the first frame.
        window_ =
            SDL_CreateWindow(title_.c_str(), placed ? remembered.x : SDL_WINDOWPOS_UNDEFINED,
                             placed ? remembered.y : SDL_WINDOWPOS_UNDEFINED, kScreenWidth * scale,
                             kScreenHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            windowFailed_ = true;
            Notice(std::string("cannot make the desktop window (") + SDL_GetError() + ")");
            QueueKind(HostEvent::Kind::Close);
            return false;
        }
        windowId_ = SDL_GetWindowID(window_);
        windowed_.scale = scale;
        windowed_.placed = placed;
        windowed_.x = remembered.x;
        windowed_.y = remembered.y;
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        ApplyIcon();
        RefreshLayout();
        targetStale_ = true;
        return true;
    }

    // Which desktop the window lives on, so that the window system's single-instance rendezvous
    // finds copies on the same display and no others: the driver and its display, without an
    // X screen number (":0.0" and ":0" are one desktop).
    static std::string DesktopName(const char* driver) {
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

    // Whether a window's corner at (x, y) would be on one of the displays there are now.
    static bool OnSomeDisplay(int x, int y) {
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

    // The window's factor and place while it is a window (full screen says nothing of either).
    void TrackWindowed() {
        if (window_ == nullptr || !shown_ || sdl::IsFullScreen(window_)) {
            return;
        }
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        // SDL reports where the picture's corner is but places a new window by its frame's:
        // kept as the frame's, the window comes back exactly where it was.
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
            x -= left;
            y -= top;
        }
        windowed_.scale = layout_.factor;
        windowed_.placed = true;
        windowed_.x = x;
        windowed_.y = y;
    }

    // Written once, as the window closes; a start that made no window leaves the file alone, and
    // so does one that found a file it could not read as its own.
    void Remember() {
        if (window_ == nullptr || remembered_ || !mayRemember_) {
            return;
        }
        remembered_ = true;
        TrackWindowed();
        sdl::SaveSettings(settingsPath_, windowed_);
    }

    // F11 and Escape as the window's own keys; true when the game is not to see the key.
    bool WindowKey(const SDL_KeyboardEvent& key) {
        const bool full = sdl::IsFullScreen(window_);
        if (key.type == SDL_KEYUP) {
            if (key.keysym.sym == SDLK_ESCAPE && escapeTaken_) {
                escapeTaken_ = false;
                return true;
            }
            return key.keysym.sym == SDLK_F11;
        }
        switch (sdl::WindowKeyFor(key.keysym.sym, full, DialogOpen())) {
        case sdl::WindowKey::ToggleFullScreen:
            if (key.repeat == 0) {
                if (!full) {
                    TrackWindowed();
                }
                sdl::SetFullScreen(window_, !full);
            }
            return true;
        case sdl::WindowKey::LeaveFullScreen:
            escapeTaken_ = true;
            sdl::SetFullScreen(window_, false);
            return true;
        case sdl::WindowKey::None:
            break;
        }
        return false;
    }

    static bool HasEnv(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != 0;
    }

    bool Fail(std::string& error, const std::string& reason) {
        error = reason;
        return false;
    }

    // The desktop shows the program's launcher picture; the window class's icon stands in only
    // when that cannot be read.
    void ApplyIcon() {
        const sdl::IconPixels& launcher = sdl::LauncherIcon();
        bool own = !launcher.argb.empty();
        if (window_ == nullptr || (!own && icon_.empty())) {
            return;
        }
        int w = own ? launcher.width : iconWidth_;
        int h = own ? launcher.height : iconHeight_;
        void* pixels = const_cast<std::uint32_t*>(own ? launcher.argb.data() : icon_.data());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface != nullptr) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }

    void RefreshLayout() {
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

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            Handle(e);
        }
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: // a signal (Ctrl+C in the terminal): leave as if the window was closed
            QueueKind(HostEvent::Kind::Close);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId_) {
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                QueueKind(HostEvent::Kind::Close);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                targetStale_ = true;
                RefreshLayout(); // later pen positions in this batch already use the new size
                TrackWindowed();
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                TrackWindowed();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                needFull_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (HostEvent event; e.button.button == SDL_BUTTON_LEFT &&
                                 stylus_.Press(layout_, e.button.x, e.button.y, event)) {
                queue_.Push(event);
            }
            break;
        case SDL_MOUSEMOTION:
            if (HostEvent event; stylus_.Motion(layout_, e.motion.x, e.motion.y, event)) {
                queue_.Push(event);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (HostEvent event; e.button.button == SDL_BUTTON_LEFT &&
                                 stylus_.Release(layout_, e.button.x, e.button.y, event)) {
                queue_.Push(event);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (window_ != nullptr && WindowKey(e.key)) {
                break;
            }
            if (unsigned key = sdl::VirtualKeyFor(e.key.keysym.sym); key != 0) {
                HostEvent event;
                event.kind =
                    e.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
                event.virtualKey = key;
                event.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
                event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                queue_.Push(event);
            }
            break;
        default:
            if (e.type == wakeEvent_) {
                TakePosted();
            }
            break;
        }
    }

    void QueueKind(HostEvent::Kind kind) {
        HostEvent event;
        event.kind = kind;
        queue_.Push(event);
    }

    void TakePosted() {
        std::deque<HostEvent> posted;
        {
            std::lock_guard<std::mutex> lock(postMutex_);
            posted.swap(posted_);
        }
        for (const HostEvent& event : posted) {
            queue_.Push(event);
        }
    }

    // Idle repaint after a resize or an expose: the last frame again, without pacing.
    void RepairWindow() {
        if (shown_ && window_ != nullptr && (targetStale_ || needFull_)) {
            Flush(Compose(PixelRect{}));
        }
    }

    // Makes sure the drawing target matches the window; after a resize the old one is gone.
    bool EnsureTarget() {
        if (!targetStale_ && (surface_ != nullptr || texture_ != nullptr)) {
            return true;
        }
        targetStale_ = false;
        needFull_ = true;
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
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  layout_.drawableWidth, layout_.drawableHeight);
            if (texture_ == nullptr) {
                return false;
            }
            direct_ = false;
        }
        if (!direct_) {
            staging_.assign(
                static_cast<std::size_t>(layout_.drawableWidth) * layout_.drawableHeight, kWhite);
        }
        return true;
    }

    // Draws the changed part of the screen (all of it, margins too, when the window needs it) on
    // the target, ready for Flush; returns the drawable rectangle to show.
    PixelRect Compose(PixelRect dirty) {
        if (!EnsureTarget()) {
            return PixelRect{};
        }
        bool full = needFull_;
        needFull_ = false;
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
            sdl::ScaleScreen(layout_, screen_.data(), PixelRect{0, 0, kScreenWidth, kScreenHeight},
                             pixels, pitch);
            changed = drawable;
        } else {
            changed = sdl::ScaleScreen(layout_, screen_.data(), dirty, pixels, pitch);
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
    bool Flush(PixelRect changed) {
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
            targetStale_ = true;
            return false;
        }
        return true;
    }

    void LogPresent() {
        if (logPath_.empty()) {
            return;
        }
        if (log_ == nullptr) {
            log_ = std::fopen(logPath_.c_str(), "a");
            if (log_ == nullptr) {
                logPath_.clear();
                return;
            }
        }
        auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
        auto steady =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count();
        std::fprintf(log_, "present %lld %lld\n", static_cast<long long>(wall),
                     static_cast<long long>(steady));
        std::fflush(log_);
    }

    SdlHostOptions options_;
    sdl::FramePacer pacer_;
    std::vector<std::uint32_t> screen_; // the last presented screen, for repaints
    std::vector<std::uint32_t> staging_;
    std::vector<std::uint32_t> icon_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    std::string title_;
    std::string logPath_;
    std::FILE* log_ = nullptr;

    bool videoStarted_ = false;
    Uint32 wakeEvent_ = 0;
    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool direct_ = false;
    bool shown_ = false;
    bool windowFailed_ = false;
    bool escapeTaken_ = false; // the Escape that left full screen: its release is ours too
    std::string settingsPath_;
    sdl::WindowSettings windowed_; // saved as the window closes
    bool remembered_ = false;
    bool mayRemember_ = false; // not over a file that was there and not ours
    bool targetStale_ = true;
    bool needFull_ = true;
    sdl::Layout layout_;

    sdl::Stylus stylus_;
    sdl::InputQueue queue_;

    std::mutex postMutex_;
    bool closed_ = false; // guarded by postMutex_ for Post; written only by the owning thread
    std::deque<HostEvent> posted_;
};

} // namespace

std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error) {
    if (options.scale < 0 || options.scale > kMaxScale) {
        error = "the scale must be a whole number from 1 to " + std::to_string(kMaxScale) +
                " (or 0 to fit the display)";
        return nullptr;
    }
    if (!(options.frameMs >= 0 && options.frameMs <= kMaxFrameMs)) {
        error = "the frame period must be from 0 to " + std::to_string(kMaxFrameMs) + " ms";
        return nullptr;
    }
    auto host = std::make_unique<SdlHost>(options);
    if (!host->Start(error)) {
        return nullptr;
    }
    return host;
}

std::unique_ptr<Host> MakeSdlHost(std::string& error) {
    return CreateSdlHost(SdlHostOptions{}, error);
}

} // namespace vantrel
