// host_sdl.cpp: the desktop host: one SDL2 window that shows the screen at a whole factor, the left
// mouse button as the stylus, keys as virtual keys; the window system paces the frames. Calls SDL
// and its video, target, layout, input, key, icon and window-state companions; of the window
// system above it nothing.
#include <vantrel/notice.h>
#include <vantrel/sdl_host.h>

#include "hosts/host.h"
#include "hosts/host_sdl_frame_log.h"
#include "hosts/host_sdl_icon.h"
#include "hosts/host_sdl_input.h"
#include "hosts/host_sdl_keys.h"
#include "hosts/host_sdl_layout.h"
#include "hosts/host_sdl_target.h"
#include "hosts/host_sdl_video.h"
#include "hosts/host_sdl_window.h"
#include "utf8.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <mutex>
#include <utility>
#include <vector>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;
using sdl::PixelRect;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

class SdlHost final : public Host {
  public:
    explicit SdlHost(const SdlHostOptions& options) : options_(options) {}

    ~SdlHost() override {
        Close();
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
        desktop_ = desktop;
        wakeEvent_ = SDL_RegisterEvents(1);
        if (wakeEvent_ == static_cast<Uint32>(-1)) {
            wakeEvent_ = SDL_USEREVENT; // none left to register: the first is ours anyway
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

    // An unusable picture leaves the icon the window had.
    void SetIcon(int width, int height, const std::uint32_t* argb) override {
        if (sdl::IconPixels icon = sdl::ScaledIcon(width, height, argb); !icon.argb.empty()) {
            icon_ = std::move(icon);
            sdl::ApplyIcon(window_, icon_);
        }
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
            state_.Attach(window_);
            target_.NeedsWhole();
        }
        target_.Show(screen_, dirty);
        frameLog_.Presented();
    }

    std::uint32_t NowMs() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(SteadyMs()));
    }

    double FramePeriodMs() override { return options_.frameMs; }

    // The video driver and its display: programs on the same one share the rendezvous.
    std::string DesktopName() override { return desktop_; }

    // Escape leaves full screen unless a dialog is up to take it (it cancels the dialog then).
    bool KeepsKey(const HostEvent& key, bool dialogUp) override {
        return key.virtualKey == sdl::VirtualKeyFor(SDLK_ESCAPE) &&
               state_.TakeEscape(key.kind == HostEvent::Kind::KeyDown, dialogUp);
    }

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
        state_.Closing(target_.Layout().factor);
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
        const sdl::WindowPlacement place = state_.Choose(options_.scale);
        // Hidden while its icon and limits are set, then shown with the first frame.
        window_ =
            SDL_CreateWindow(title_.c_str(), place.x, place.y, kScreenWidth * place.scale,
                             kScreenHeight * place.scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            windowFailed_ = true;
            Notice(std::string("cannot make the desktop window (") + SDL_GetError() + ")");
            pendingClose_ = true;
            return false;
        }
        windowId_ = SDL_GetWindowID(window_);
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        sdl::ApplyIcon(window_, icon_);
        target_.Attach(window_);
        return true;
    }

    bool Fail(std::string& error, const std::string& reason) {
        error = reason;
        return false;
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
                state_.Track(target_.Layout().factor);
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                state_.Track(target_.Layout().factor);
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
            if (window_ != nullptr && state_.TakeF11(e.key, target_.Layout().factor)) {
                return false;
            }
            return sdl::KeyEventFor(e.key, event);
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

    SdlHostOptions options_;
    const std::uint32_t* screen_ = nullptr; // the window system's screen, for repairs
    sdl::IconPixels icon_; // the window class's, for when the launcher icon cannot be read
    std::string title_;
    sdl::FrameLog frameLog_;

    bool videoStarted_ = false;
    std::string desktop_;
    Uint32 wakeEvent_ = 0;
    SDL_Window* window_ = nullptr;
    Uint32 windowId_ = 0;
    sdl::WindowTarget target_;
    bool shown_ = false;
    bool windowFailed_ = false;
    sdl::WindowState state_; // its factor and place, remembered; full screen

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
