// host_sdl_input.h: the desktop's pointer as a stylus. Plain logic over HostEvent; calls only
// the layout arithmetic.
#pragma once

#include <vantrel/host.h>

#include "hosts/host_sdl_layout.h"

#include <cstddef>

namespace vantrel::sdl {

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

} // namespace vantrel::sdl
