// host_sdl.cpp: the desktop host: one SDL2 window that shows the screen at a whole factor, the left
// mouse button as the stylus, keys as virtual keys; the window system paces the frames. Calls SDL
// and its video, target, layout, input, key, icon, full-screen and settings companions; of the
// window system above it only SetDesktopName, to say which desktop the window is on, and
// DialogOpen, as Escape in a dialog is the dialog's.
#include <vantrel/notice.h>
#include <vantrel/sdl_host.h>

#include <vantrel/window.h>

#include "hosts/host.h"
#include "hosts/host_sdl_icon.h"
#include "hosts/host_sdl_input.h"
#include "hosts/host_sdl_keys.h"
#include "hosts/host_sdl_layout.h"
#include "hosts/host_sdl_settings.h"
#include "hosts/host_sdl_target.h"
#include "hosts/host_sdl_video.h"
#include "hosts/host_sdl_window.h"
#include "utf8.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <mutex>
#include <vector>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;
using sdl::PixelRect;

// Docks and task bars draw the window's icon large; a whole-factor copy keeps it sharp there.
constexpr int kIconTargetSize = 64;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

class SdlHost final : public Host {
  public:
    explicit SdlHost(const SdlHostOptions& options) : options_(options) {}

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
        std::string desktop;
        if (!sdl::StartVideo(error, desktop, videoStarted_)) {
            return false;
        }
        SDL_StopTextInput();
        SetDesktopName(desktop);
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

    // Also where the window stays alive: a resize or an expose is repaired here, even while a
    // move plays (the window system waits here while it holds each frame).
    bool WaitInput(HostEvent& event, double deadlineMs) override {
        if (pendingClose_) {
            pendingClose_ = false;
            event = HostEvent{};
            event.kind = HostEvent::Kind::Close;
            return true;
        }
        for (;;) {
            if (!videoStarted_) {
                return false;
            }
            SDL_Event e;
            int got = 0;
            if (deadlineMs == kNoDeadline) {
                got = SDL_WaitEvent(&e);
                if (got == 0) {
                    return false; // SDL itself failed; waiting again would only spin
                }
            } else if (double left = MsUntil(deadlineMs, PreciseNowMs()); left > 2) {
                // SDL waits in whole milliseconds, and may wake a little late: the last of the
                // wait is a precise sleep below.
                got = SDL_WaitEventTimeout(&e, static_cast<int>(left) - 1);
            } else {
                got = SDL_PollEvent(&e);
                if (got == 0 && left > 0) {
                    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
                }
            }
            bool have = got != 0 && Handle(e, event);
            if (deadlineMs == kNoDeadline) {
                RepairWindow(); // while a frame is held, its Present repairs the whole window
            }
            if (have) {
                return true;
            }
            if (deadlineMs != kNoDeadline && MsUntil(deadlineMs, PreciseNowMs()) <= 0) {
                return false;
            }
        }
    }

    void Present(const std::uint32_t* pixels, int stride, const RECT& changed) override {
        if (closed_ || pixels == nullptr || !MakeWindow()) {
            return;
        }
        // The window system's screen, which stays put: repairs after a resize or an expose are
        // made from it. Its rows lie kScreenWidth apart, as the scaling reads them.
        if (stride != kScreenWidth) {
            return;
        }
        screen_ = pixels;
        PixelRect dirty =
            Intersect(PixelRect{changed.left, changed.top, changed.right, changed.bottom},
                      PixelRect{0, 0, kScreenWidth, kScreenHeight});
        if (!shown_) {
            SDL_ShowWindow(window_);
            shown_ = true;
            target_.NeedsWhole();
        }
        target_.Show(screen_, dirty);
        LogPresent();
    }

    std::uint32_t NowMs() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(SteadyMs()));
    }

    double FramePeriodMs() override { return options_.frameMs; }

    // NowMs with its fraction.
    double PreciseNowMs() {
        double steady = SteadyMs();
        auto whole = static_cast<std::uint64_t>(steady);
        return static_cast<double>(static_cast<std::uint32_t>(whole)) +
               (steady - static_cast<double>(whole));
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
        target_.Release();
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

    // Any thread: wakes the thread that waits in WaitInput. The caller stops waking before the
    // host is destroyed.
    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(postMutex_);
            if (closed_ || !videoStarted_) {
                return;
            }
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
            pendingClose_ = true;
            return false;
        }
        windowId_ = SDL_GetWindowID(window_);
        windowed_.scale = scale;
        windowed_.placed = placed;
        windowed_.x = remembered.x;
        windowed_.y = remembered.y;
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        ApplyIcon();
        target_.Attach(window_);
        return true;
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
        windowed_.scale = target_.Layout().factor;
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

    // One desktop event: true, with `event` filled in, when it is input for the window system.
    bool Handle(const SDL_Event& e, HostEvent& event) {
        event = HostEvent{};
        switch (e.type) {
        case SDL_QUIT: // a signal (Ctrl+C in the terminal): leave as if the window was closed
            event.kind = HostEvent::Kind::Close;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId_) {
                return false;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                event.kind = HostEvent::Kind::Close;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                target_.Resized(); // later pen positions already use the new size
                TrackWindowed();
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                TrackWindowed();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                target_.NeedsWhole();
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
            return e.button.button == SDL_BUTTON_LEFT &&
                   stylus_.Press(target_.Layout(), e.button.x, e.button.y, event);
        case SDL_MOUSEMOTION:
            return stylus_.Motion(target_.Layout(), e.motion.x, e.motion.y, event);
        case SDL_MOUSEBUTTONUP:
            return e.button.button == SDL_BUTTON_LEFT &&
                   stylus_.Release(target_.Layout(), e.button.x, e.button.y, event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (window_ != nullptr && WindowKey(e.key)) {
                return false;
            }
            if (unsigned key = sdl::VirtualKeyFor(e.key.keysym.sym); key != 0) {
                event.kind =
                    e.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
                event.virtualKey = key;
                event.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
                event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                return true;
            }
            return false;
        default:
            if (e.type == wakeEvent_) {
                event.kind = HostEvent::Kind::Wake;
                return true;
            }
            return false;
        }
    }

    // Idle repaint after a resize or an expose: the last frame again, without pacing.
    void RepairWindow() {
        if (shown_ && window_ != nullptr && screen_ != nullptr && target_.NeedsRepair()) {
            target_.Show(screen_, PixelRect{});
        }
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
    const std::uint32_t* screen_ = nullptr; // the window system's screen, for repairs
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
    sdl::WindowTarget target_;
    bool shown_ = false;
    bool windowFailed_ = false;
    bool escapeTaken_ = false; // the Escape that left full screen: its release is ours too
    std::string settingsPath_;
    sdl::WindowSettings windowed_; // saved as the window closes
    bool remembered_ = false;
    bool mayRemember_ = false; // not over a file that was there and not ours

    sdl::Stylus stylus_;
    bool pendingClose_ = false; // the window could not be made: the next wait closes the game

    std::mutex postMutex_;
    bool closed_ = false; // guarded by postMutex_ for Wake; written only by the owning thread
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

} // namespace vantrel
