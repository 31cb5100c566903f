// sdl_host.h: the desktop host, a real window over SDL2: CreateSdlHost for the program's entry,
// and the SDL side of the window that the host's two files share (sdl_host.cpp: the host, its
// video, keys and game controllers; sdl_window.cpp: what the window is drawn on, its full screen
// and remembered place, its icon). Built as its own library, vantrel_host_sdl, so the headless
// runner and the tests never need SDL; the SDL-free logic is window_model.h.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vantrel/basics.h>
#include <vantrel/host.h>

#include "hosts/sdl/window_model.h"

namespace vantrel {

// The bounds CreateSdlHost accepts are kMaxScale and kMaxFrameMs (vantrel/basics.h).
struct SdlHostOptions {
    int scale = 0; // 0: the factor remembered from the last run (when it still fits), else the
                   // largest whole factor up to 4 that fits the display's usable area
    double frameMs = 1000.0 / 60; // how long each presented frame stays up; 0: no waiting
};

// Called once by the program's entry before AppMain. Reaches the desktop display; null, with a
// one-line reason in `error`, when there is none (no DISPLAY, no video driver) or an option is
// out of bounds. The window itself is made with the first presented frame, so a start that ends
// early (another copy runs) makes none. It names its desktop for the single-instance rendezvous
// (DesktopName: the video driver and its display).
// The window remembers its factor and place in $XDG_CONFIG_HOME/vantrel/window.conf as it
// closes; F11 (or the window manager) switches full screen, F11 or Escape outside a dialog returns.
// Setting VANTREL_PRESENT_LOG=FILE appends a line "present WALL_NS STEADY_NS L T R B" for every
// frame presented (the window's pixels it changed), for the benchmarks of bench/.
std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error);

// Whether the connection to the display broke (the X server ended) while the game ran. The host
// then closed the game the normal way, so its outputs were written; the run ends as a failure.
bool DisplayLost();

} // namespace vantrel

namespace vantrel::sdl {

// ---- Starting the video (sdl_host.cpp)

// True with `desktop` naming the display ("sdl-x11::0"); false with the reason. `started` is set
// once SDL's video is up, so the caller owes SDL_Quit even after a refusal.
bool StartVideo(std::string& error, std::string& desktop, bool& started);

// ---- The display going away (sdl_host.cpp)

// From the window's making on, a broken connection to its X server is not the end of the
// process (Xlib's way) but sets DisplayLost, and SDL's pending wait ends; nor is SDL's wake sent
// to the window just destroyed. Nothing on other video drivers, or with an Xlib older than 1.7.
void WatchDisplay(SDL_Window* window);

// Whether the desktop can make `window` full screen: on X11, a window manager that says it
// does (without one, SDL would lay the picture out for a full screen the window never gets).
bool FullScreenGranted(SDL_Window* window);

// ---- Keys (sdl_host.cpp)

// The host's event translation calls this for every key: the virtual key (letters 0x41..0x5A by
// the key's meaning in the keyboard layout, digits 0x30..0x39, ...), or 0 for a key the platform
// has no code for, which is then dropped.
unsigned VirtualKeyFor(SDL_Keycode key);

// A key pressed or let go as the window system's event, with its modifiers; false for a key the
// platform has no code for.
bool KeyEventFor(const SDL_KeyboardEvent& key, HostEvent& event);

// ---- Game controllers (sdl_host.cpp)

// A controller's button as a key: A is Return, B Escape, Start F10, the d-pad the arrows; 0 for
// the others.
unsigned VirtualKeyForButton(int button);

// The game controllers plugged in, through SDL's game controller API, as keys: the d-pad and the
// left stick are the arrows, A, B and Start as VirtualKeyForButton says, and a shoulder button
// held makes the arrows Shift's (a drag on the board). Each call adds the keys it makes to
// `keys`, in order; a controller unplugged lets go of what it held.
class Controllers {
  public:
    Controllers() = default;
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id, std::vector<HostEvent>& keys);
    void Button(const SDL_ControllerButtonEvent& e, std::vector<HostEvent>& keys);
    void Axis(const SDL_ControllerAxisEvent& e, std::vector<HostEvent>& keys);

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::bitset<256> held; // the keys it holds down
        int shoulders = 0;
        unsigned stickX = 0; // the arrow each way of the stick holds, or 0
        unsigned stickY = 0;
    };
    void Press(Pad& pad, unsigned key, bool down, std::vector<HostEvent>& keys);
    Pad* Find(SDL_JoystickID id);

    std::vector<Pad> pads_;
};

// ---- The drawing target (sdl_window.cpp)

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
    // or the whole window when it needs it; the window's rectangle handed on (window pixels).
    PixelRect Show(const std::uint32_t* screen, PixelRect dirty);
    // The focus ring drawn over the picture from the next Show on, on the screen rectangle
    // `cell`, or none; the caller shows the cells it left and took.
    void SetRing(bool shown, PixelRect cell) {
        ringShown_ = shown;
        ringCell_ = cell;
    }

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
    bool ringShown_ = false;
    PixelRect ringCell_;
};

// ---- Full screen and the remembered place (sdl_window.cpp)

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
    bool toldNoFullScreen_ = false;
};

// ---- The icon (sdl_window.cpp)

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // 0xAARRGGBB, row 0 at the top; empty if unreadable
};

const IconPixels& LauncherIcon();

// `argb` (`width` x `height`) at the whole factor that brings it nearest 64 pixels: docks and
// task bars draw the window's icon large, and a whole-factor copy keeps it sharp there. Empty
// for no picture or one larger than 1024 pixels a side.
IconPixels ScaledIcon(int width, int height, const std::uint32_t* argb);

// Gives `window` the launcher icon, or `fallback` when that cannot be read; nothing when neither
// has pixels.
void ApplyIcon(SDL_Window* window, const IconPixels& fallback);

} // namespace vantrel::sdl
