// window_model.h: the desktop window's SDL-free logic, plain functions and small classes for
// tests: its geometry (the whole factor the screen is shown at, where the picture sits, how window
// points map back to screen pixels, the nearest-neighbour copy into a window-sized buffer, the
// focus ring drawn over it), the
// pointer as a stylus, the settings it remembers between runs (its factor and place, a few lines
// of text in the user's configuration folder), the log of shown frames and the display's name as
// one desktop. Between the SDL host
// (sdl_host.cpp, sdl_window.cpp) and the file system; calls no SDL.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <vantrel/basics.h>
#include <vantrel/host.h>

namespace vantrel::sdl {

// ---- Geometry

// Room kept for the title bar and frame when the default factor is chosen: the desktop reports
// its usable area with panels taken off, but the window's own decorations still count.
inline constexpr int kDecorationAllowance = 40;

// The host calls this once, before making the window: a requested factor (> 0) wins; otherwise the
// largest factor up to 4 whose window fits the usable area, and never less than 1.
int ChooseScale(int requested, int usableWidth, int usableHeight);

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Where the picture lies in the window. Mouse positions come in window points; drawing happens in
// drawable pixels, which are more than points on a high-density screen.
struct Layout {
    int windowWidth = 0; // points
    int windowHeight = 0;
    int drawableWidth = 0; // pixels
    int drawableHeight = 0;
    int factor = 1; // drawable pixels per screen pixel, each way
    int left = 0;   // the picture's top-left corner in drawable pixels; negative when the
    int top = 0;    // drawable is smaller than the picture at factor 1
};

// The largest whole factor that fits the drawable (at least 1), centred.
Layout ComputeLayout(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

// The screen pixel under a window point. `onScreen` tells whether the point lies on the picture;
// the pixel returned is always clamped into the screen, as a stylus cannot leave it.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool onScreen = false;
};
ScreenPoint MapToScreen(const Layout& layout, int windowX, int windowY);

// The drawable rectangle that shows a screen rectangle, clipped to the drawable.
PixelRect DrawableRect(const Layout& layout, PixelRect screenRect);

// Copies the screen rectangle `dirty` (clipped to the screen) from `screen` (kScreenWidth x
// kScreenHeight, 0x00RRGGBB) into `target` (drawableWidth x drawableHeight, `pitch` pixels per
// row), each screen pixel becoming factor x factor target pixels; writes only inside the target.
// Returns the target rectangle written.
PixelRect ScaleScreen(const Layout& layout, const std::uint32_t* screen, PixelRect dirty,
                      std::uint32_t* target, int pitch);

// Paints white every target pixel outside the picture (the margins around it after a resize).
void FillMargins(const Layout& layout, std::uint32_t* target, int pitch);

// The focus ring of the board's keys (hosts/keys) on the screen rectangle `cell`, over the
// picture already in `target`: two screen pixels wide (`factor` target pixels each), in dashes
// two screen pixels long, white beside black, so it shows on every gem, an inverted one too, and
// looks like no gem's edge. Returns the target rectangle it lies in (clipped to the target).
PixelRect PaintRing(const Layout& layout, PixelRect cell, std::uint32_t* target, int pitch);

// ---- The pointer as a stylus

// The left mouse button is the pen. The host feeds it the button and the pointer in window points;
// each call gives true, with the pen event filled in, when the stylus would have made one.
class Stylus {
  public:
    // The pen touches the screen: only on the picture, as the white margin is no screen.
    bool Press(const Layout& layout, int x, int y, HostEvent& event);
    // Moves count only while the pen is held (a stylus has no hover) and only to a new pixel;
    // past the picture's edge they stay on its border.
    bool Motion(const Layout& layout, int x, int y, HostEvent& event);
    // The pen lifts where it is, on the border when the pointer left the picture.
    bool Release(const Layout& layout, int x, int y, HostEvent& event);
    bool Held() const { return held_; }

  private:
    HostEvent At(HostEvent::Kind kind, const ScreenPoint& point);

    bool held_ = false;
    int x_ = -1;
    int y_ = -1;
};

// ---- Remembered settings

struct WindowSettings {
    int scale = 0; // 0: none remembered
    bool placed = false;
    int x = 0; // the window's place on the desktop, when `placed`
    int y = 0;
};

// The settings file: $XDG_CONFIG_HOME/vantrel/window.conf, or ~/.config/vantrel/window.conf when
// that is unset or not an absolute path; empty when there is no home either.
std::string SettingsPath();

// Reads the file's text; false, with the reason, for anything but this program's own format.
bool ParseSettings(const std::string& text, WindowSettings& settings, std::string& reason);
std::string FormatSettings(const WindowSettings& settings);

// A missing file gives no settings and says nothing; a broken or foreign one (or one too large
// to be ours, or one that cannot be read, or anything but a regular file: a FIFO, a device, a
// folder, none of which is ever waited on) is ignored with one line told (Notice). `mayReplace`
// tells whether saving may put a file in its place: not over one that was not ours to read, which
// stays as it is.
WindowSettings LoadSettings(const std::string& path, bool& mayReplace);
// Writes a new file of its own beside it (a fresh name, made with O_EXCL and never through a
// link) and renames it over the old one, so a reader sees the old settings or the new, never a
// part. Only in a folder that belongs to the user and that no one else may write in. False, with
// one line told (Notice), when that fails or the folder is not such a one; nothing is written.
bool SaveSettings(const std::string& path, const WindowSettings& settings);

// ---- The log of shown frames (VANTREL_PRESENT_LOG=FILE), for bench/desktop/figures.sh

class FrameLog {
  public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Appends "present WALL_NS STEADY_NS LEFT TOP RIGHT BOTTOM" (the window's pixels it changed,
    // all 0 for none); a file that cannot be opened ends the log quietly.
    void Presented(PixelRect shown);

  private:
    std::string path_; // empty: no log
    std::FILE* file_ = nullptr;
};

// ---- The desktop's name

// An X display's name as the one desktop it is, for the single-instance rendezvous: the local
// server however it is spelled ("[PROTOCOL/][HOST]:NUMBER[.SCREEN]" with no host, "unix",
// "localhost" or "127.0.0.1") becomes ":NUMBER", without leading zeros; the screen number goes
// in every case. Anything that is no such name is kept as it is.
std::string SameDisplay(const std::string& display);

} // namespace vantrel::sdl
