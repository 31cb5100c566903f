// host_sdl_layout.h: the desktop window's geometry as plain arithmetic: the whole factor the screen
// is shown at, where the picture sits in the window, how window points map back to screen pixels,
// and the nearest-neighbour copy of the screen into a window-sized buffer. Calls nothing.
#pragma once

#include <cstdint>

#include <vantrel/basics.h>

namespace vantrel::sdl {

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

} // namespace vantrel::sdl
