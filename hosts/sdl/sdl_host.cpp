// sdl_host.cpp: the desktop host: one SDL2 window that shows the screen at a whole factor, the left
// mouse button as the stylus, keys as virtual keys, game controllers as keys too, and the board's
// keys as the stylus with their focus ring (hosts/keys); the window system paces the frames. Also
// how it reaches the display (SDL's video started on the desktop that is there, X11 or Wayland,
// never a driver that draws nowhere, and that desktop's name for the single-instance rendezvous),
// what it asks of Xlib itself (to outlive its X server, whether full screen is granted), and the
// table from SDL key codes to the platform's virtual keys. Calls SDL, the environment, the board's
// keys and the window's parts (sdl_window.cpp, window_model.cpp); of the window system above it
// nothing.
#include "hosts/sdl/sdl_host.h"

#include "hosts/keys/board_keys.h"

#include <vantrel/notice.h>
#include <vantrel/utf8.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::sdl {

// ---- Starting the video

namespace {

// Which desktop the window lives on, so that the window system's single-instance rendezvous
// finds copies on the same display and no others: the driver and its display, an X display
// named as one however it is spelled (":0", ":0.0", "unix:0" and "localhost:0" are one).
std::string DesktopName(const char* driver) {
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
    return "sdl-" + name + ":" + (name == "x11" ? SameDisplay(where) : where);
}

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

} // namespace

bool StartVideo(std::string& error, std::string& desktop, bool& started) {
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
        error = "no desktop display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (!chosen) {
        // Only the desktops that are there: no probing of the others, no fallback.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, !HasEnv("WAYLAND_DISPLAY") ? "x11"
                                          : !HasEnv("DISPLAY")       ? "wayland"
                                                                     : "x11,wayland");
    }
    // The game takes keys, never text, so its input method needs no table of compose sequences:
    // reading the locale's (thousands of lines, a character at a time) was half of SDL's start.
    // One the user names is still read; nothing started later inherits the empty one.
    const bool composeNamed = HasEnv("XCOMPOSEFILE");
    if (!composeNamed) {
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    const bool init = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!composeNamed) {
        unsetenv("XCOMPOSEFILE");
    }
    if (!init) {
        error = std::string("no desktop display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    started = true;
    const char* current = SDL_GetCurrentVideoDriver();
    if (!chosen && current != nullptr &&
        (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0)) {
        error = std::string("no desktop display to open a window on (only SDL's ") + current +
                " driver started)";
        return false;
    }
    desktop = DesktopName(current);
    return true;
}

// ---- The display going away, and what its window manager grants

namespace {

// Xlib's own, looked up in the copy SDL uses (nothing of ours links it); null when it is not
// there.
template <typename F> F XlibCall(const char* name) {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return xlib != nullptr ? reinterpret_cast<F>(dlsym(xlib, name)) : nullptr;
}

// Set when Xlib finds the connection to the X server broken (the server ended): the host's
// waits then close the game the normal way, so its outputs and settings are written, and the
// program ends with 1 (DisplayLost). Xlib would otherwise end the process on the spot.
std::atomic<bool> displayLost{false};

using XIOErrorHandlerFn = int (*)(Display*);
using XIOErrorExitHandlerFn = void (*)(Display*, void*);

void BackToTheGame(Display*, void*) {} // in place of Xlib's exit(1)

XErrorHandler xlibErrors = nullptr; // the handler before ours: Xlib's, which ends the process

// SDL wakes its waits with an event sent over a second connection of its own; under load the
// server may take that after the window it is sent to was destroyed, as the game closes. That
// one error is nothing to end the game for; any other goes on to the handler before.
int SendToAGoneWindow(Display* display, XErrorEvent* error) {
    constexpr unsigned char kSendEvent = 25; // the X protocol's request number
    if (error->error_code == BadWindow && error->request_code == kSendEvent) {
        return 0;
    }
    return xlibErrors != nullptr ? xlibErrors(display, error) : 0;
}

// SDL's wait then ends without an event, and the host sees the flag. Nothing here may wake SDL:
// a wake goes through a second connection of SDL's, as broken, whose exit handler is Xlib's.
int DisplayGone(Display*) {
    displayLost = true;
    return 0;
}

} // namespace

void WatchDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // An Xlib older than 1.7 has no exit handler to replace, and ends the process itself.
    auto setHandler = XlibCall<XIOErrorHandlerFn (*)(XIOErrorHandlerFn)>("XSetIOErrorHandler");
    auto setExitHandler =
        XlibCall<void (*)(Display*, XIOErrorExitHandlerFn, void*)>("XSetIOErrorExitHandler");
    if (setHandler == nullptr || setExitHandler == nullptr) {
        return;
    }
    setHandler(DisplayGone);
    setExitHandler(info.info.x11.display, BackToTheGame, nullptr);
    if (auto setErrors = XlibCall<decltype(&XSetErrorHandler)>("XSetErrorHandler")) {
        XErrorHandler before = setErrors(SendToAGoneWindow);
        if (before != SendToAGoneWindow) {
            xlibErrors = before;
        }
    }
}

bool FullScreenGranted(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true; // other desktops make full screen themselves
    }
    auto internAtom = XlibCall<decltype(&XInternAtom)>("XInternAtom");
    auto getProperty = XlibCall<decltype(&XGetWindowProperty)>("XGetWindowProperty");
    auto release = XlibCall<decltype(&XFree)>("XFree");
    auto rootOf = XlibCall<decltype(&XDefaultRootWindow)>("XDefaultRootWindow");
    if (internAtom == nullptr || getProperty == nullptr || release == nullptr ||
        rootOf == nullptr) {
        return true; // as SDL would have it
    }
    Display* display = info.info.x11.display;
    const Window root = rootOf(display);
    // The window manager's announcement (EWMH): its check window, and what it supports.
    auto atoms = [&](const char* property, Atom type, std::vector<unsigned long>& out) {
        Atom got = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool read =
            getProperty(display, root, internAtom(display, property, False), 0, 4096, False, type,
                        &got, &format, &count, &after, &data) == Success &&
            got == type && format == 32 && data != nullptr;
        if (read) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            out.assign(values, values + count);
        }
        if (data != nullptr) {
            release(data);
        }
        return read && !out.empty();
    };
    std::vector<unsigned long> check;
    std::vector<unsigned long> supported;
    if (!atoms("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, check) ||
        !atoms("_NET_SUPPORTED", XA_ATOM, supported)) {
        return false;
    }
    const Atom fullScreen = internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
}

// ---- Keys

unsigned VirtualKeyFor(SDL_Keycode key) {
    // Letters by meaning, as the virtual key of a layout's letter is that letter in capitals.
    if (key >= SDLK_a && key <= SDLK_z) {
        return 0x41u + static_cast<unsigned>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return 0x30u + static_cast<unsigned>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 0x70u + static_cast<unsigned>(key - SDLK_F1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return 0x61u + static_cast<unsigned>(key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return 0x08; // VK_BACK
    case SDLK_TAB:
        return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12; // VK_MENU
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_CAPSLOCK:
        return 0x14;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    default:
        return 0;
    }
}

bool KeyEventFor(const SDL_KeyboardEvent& key, HostEvent& event) {
    const unsigned code = VirtualKeyFor(key.keysym.sym);
    if (code == 0) {
        return false;
    }
    event.kind = key.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    event.virtualKey = code;
    event.control = (key.keysym.mod & KMOD_CTRL) != 0;
    event.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    event.alt = (key.keysym.mod & KMOD_ALT) != 0;
    return true;
}

// ---- Game controllers

unsigned VirtualKeyForButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return VK_RETURN; // a tap on the board, the menu's pick, the box's OK
    case SDL_CONTROLLER_BUTTON_B:
        return VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_START:
        return VK_F10; // the menu
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VK_DOWN;
    default:
        return 0;
    }
}

namespace {

// How far the stick must lean to press its arrow, and come back to let it go.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 8000;

HostEvent KeyOf(HostEvent::Kind kind, unsigned virtualKey, bool shift) {
    HostEvent e;
    e.kind = kind;
    e.virtualKey = virtualKey;
    e.shift = shift;
    return e;
}

} // namespace

Controllers::~Controllers() {
    for (Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
}

void Controllers::Added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller); // told twice: SDL counts its opens
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    pads_.push_back(pad);
}

void Controllers::Removed(SDL_JoystickID id, std::vector<HostEvent>& keys) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id == id) {
            for (unsigned key = 0; key < it->held.size(); ++key) {
                if (it->held.test(key)) {
                    keys.push_back(KeyOf(HostEvent::Kind::KeyUp, key, false));
                }
            }
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            return;
        }
    }
}

void Controllers::Button(const SDL_ControllerButtonEvent& e, std::vector<HostEvent>& keys) {
    Pad* pad = Find(e.which);
    if (pad == nullptr) {
        return;
    }
    const bool down = e.state == SDL_PRESSED;
    if (e.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ||
        e.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        pad->shoulders += down ? 1 : (pad->shoulders > 0 ? -1 : 0);
        return;
    }
    Press(*pad, VirtualKeyForButton(e.button), down, keys);
}

void Controllers::Axis(const SDL_ControllerAxisEvent& e, std::vector<HostEvent>& keys) {
    Pad* pad = Find(e.which);
    if (pad == nullptr ||
        (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return;
    }
    const bool across = e.axis == SDL_CONTROLLER_AXIS_LEFTX;
    unsigned& leaning = across ? pad->stickX : pad->stickY;
    unsigned want = leaning;
    if (e.value <= -kStickPress) {
        want = across ? VK_LEFT : VK_UP;
    } else if (e.value >= kStickPress) {
        want = across ? VK_RIGHT : VK_DOWN;
    } else if (e.value > -kStickRelease && e.value < kStickRelease) {
        want = 0;
    }
    if (want == leaning) {
        return;
    }
    if (leaning != 0) {
        Press(*pad, leaning, false, keys);
    }
    leaning = want;
    if (want != 0) {
        Press(*pad, want, true, keys);
    }
}

void Controllers::Press(Pad& pad, unsigned key, bool down, std::vector<HostEvent>& keys) {
    if (key == 0 || pad.held.test(key) == down) {
        return;
    }
    pad.held.set(key, down);
    keys.push_back(
        KeyOf(down ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp, key, pad.shoulders > 0));
}

Controllers::Pad* Controllers::Find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

} // namespace vantrel::sdl

namespace vantrel {

// ---- The host

namespace {

using Clock = std::chrono::steady_clock;
using sdl::PixelRect;

constexpr int kIdleTurnMs = 500;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

class SdlHost final : public Host {
  public:
    explicit SdlHost(const SdlHostOptions& options) : options_(options) {}

    ~SdlHost() override {
        Close();
        if (videoStarted_ && !sdl::displayLost) {
            SDL_Quit(); // not over a display that is gone: there is nothing left to close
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
            if (afterFirst_) {
                sdl::ApplyIcon(window_, icon_);
            }
        }
    }

    // Also where the window stays alive: a resize or an expose is repaired here, even while a
    // move plays (the window system waits here while it holds each frame).
    bool WaitInput(HostEvent& event, double deadlineMs) override {
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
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
            if (sdl::displayLost) {
                // The game is closed the normal way, once; then no input will ever come.
                event = HostEvent{};
                event.kind = HostEvent::Kind::Close;
                return !std::exchange(lostClosing_, true);
            }
            SDL_Event e;
            int got = 0;
            if (deadlineMs == kNoDeadline) {
                // In turns, not for good: over a display that went away SDL's wait never ends
                // (it finds the broken connection readable again and again), so the host looks
                // at the flag between turns.
                const double before = PreciseNowMs();
                got = SDL_WaitEventTimeout(&e, kIdleTurnMs);
                if (got == 0 && !sdl::displayLost &&
                    MsUntil(PreciseNowMs(), before) < kIdleTurnMs / 2.0) {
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
            if (sdl::displayLost) {
                continue;
            }
            bool have = got != 0 && Handle(e, event);
            if (!have && !pending_.empty()) {
                event = pending_.front();
                pending_.erase(pending_.begin());
                have = true;
            }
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
        if (closed_ || sdl::displayLost || pixels == nullptr || !MakeWindow()) {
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
        frameLog_.Presented(target_.Show(screen_, dirty));
        if (!afterFirst_) {
            AfterFirstPicture();
        }
    }

    std::uint32_t NowMs() override {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(SteadyMs()));
    }

    double FramePeriodMs() override { return options_.frameMs; }

    // The video driver and its display: programs on the same one share the rendezvous.
    std::string DesktopName() override { return desktop_; }

    // Escape leaves full screen unless a dialog or the menu is up to take it (it cancels the
    // dialog, closes the menu); the board's keys move the focus, tap and drag (hosts/keys).
    bool KeepsKey(const HostEvent& key, const KeyScene& scene, StandIns& standIns) override {
        if (key.virtualKey == VK_ESCAPE && !scene.menuOpen &&
            state_.TakeEscape(key.kind == HostEvent::Kind::KeyDown, scene.dialogUp)) {
            return true;
        }
        const FocusRing before = board_.Ring();
        const bool kept = board_.Take(key, scene, standIns);
        ShowRing(before);
        return kept;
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
        if (sdl::displayLost) {
            window_ = nullptr; // it went with the display
            return;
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
            if (closed_ || !videoStarted_ || sdl::displayLost) {
                return; // after the display went away the host's waits end by themselves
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
        sdl::WatchDisplay(window_);
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        target_.Attach(window_);
        return true;
    }

    // What the first picture does not need waits for it: the window's icon, and the controllers
    // (plugged in now or later; a desktop without them still plays), whose device scan and table
    // of mappings were a tenth of the time to the first picture. A start that makes no window
    // never needs either.
    void AfterFirstPicture() {
        afterFirst_ = true;
        sdl::ApplyIcon(window_, icon_);
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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
                   Pointer(stylus_.Press(target_.Layout(), e.button.x, e.button.y, event), event);
        case SDL_MOUSEMOTION:
            return Pointer(stylus_.Motion(target_.Layout(), e.motion.x, e.motion.y, event), event);
        case SDL_MOUSEBUTTONUP:
            return e.button.button == SDL_BUTTON_LEFT &&
                   Pointer(stylus_.Release(target_.Layout(), e.button.x, e.button.y, event), event);
        case SDL_CONTROLLERDEVICEADDED:
            controllers_.Added(e.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllers_.Removed(e.cdevice.which, pending_);
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllers_.Button(e.cbutton, pending_);
            return false;
        case SDL_CONTROLLERAXISMOTION:
            controllers_.Axis(e.caxis, pending_);
            return false;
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

    // The stylus made `event` (`made`): the ring hides, and the focus goes to the pen's cell.
    bool Pointer(bool made, const HostEvent& event) {
        if (made) {
            const FocusRing before = board_.Ring();
            board_.Pointer(event);
            ShowRing(before);
        }
        return made;
    }

    // Draws the ring where it now is, over the host's own output, and takes it from where it was.
    void ShowRing(const FocusRing& before) {
        const FocusRing& now = board_.Ring();
        if (now == before || (!now.shown && !before.shown)) {
            return;
        }
        const RingCell cell = CellOf(now);
        target_.SetRing(now.shown, PixelRect{cell.left, cell.top, cell.right, cell.bottom});
        if (shown_ && window_ != nullptr && screen_ != nullptr) {
            const RingCell old = CellOf(before);
            PixelRect changed =
                now.shown ? PixelRect{cell.left, cell.top, cell.right, cell.bottom} : PixelRect{};
            if (before.shown) {
                changed = Union(changed, PixelRect{old.left, old.top, old.right, old.bottom});
            }
            target_.Show(screen_, changed);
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
    bool afterFirst_ = false; // the icon and the controllers, once the first picture is up
    bool windowFailed_ = false;
    sdl::WindowState state_; // its factor and place, remembered; full screen

    sdl::Stylus stylus_;
    BoardKeys board_; // the focus over the board, by keys and controllers
    sdl::Controllers controllers_;
    std::vector<HostEvent> pending_; // controller keys not yet handed over, in order
    bool pendingClose_ = false;      // the window could not be made: the next wait closes the game
    bool lostClosing_ = false;       // the display went away and the game was told to close

    std::mutex postMutex_;
    bool closed_ = false; // guarded by postMutex_ for Wake; written only by the owning thread
};

} // namespace

bool DisplayLost() {
    return sdl::displayLost;
}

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
