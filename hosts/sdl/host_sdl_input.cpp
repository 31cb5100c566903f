// host_sdl_input.cpp: the stylus of the desktop host. Calls the layout
// arithmetic only.
#include "hosts/host_sdl_input.h"

namespace vantrel::sdl {

// Turns button and pointer positions into pen events: a press on the picture starts a stroke, and
// motion and release count only until that stroke ends. Each event is built by At, which also
// stores its position so that Motion can drop repeats.
HostEvent Stylus::At(HostEvent::Kind kind, const ScreenPoint& point) {
    HostEvent event;
    event.kind = kind;
    event.x = point.x;
    event.y = point.y;
    x_ = point.x;
    y_ = point.y;
    return event;
}

bool Stylus::Press(const Layout& layout, int x, int y, HostEvent& event) {
    if (held_) {
        return false;
    }
    ScreenPoint point = MapToScreen(layout, x, y);
    if (!point.onScreen) {
        return false;
    }
    held_ = true;
    event = At(HostEvent::Kind::PenDown, point);
    return true;
}

bool Stylus::Motion(const Layout& layout, int x, int y, HostEvent& event) {
    if (!held_) {
        return false;
    }
    ScreenPoint point = MapToScreen(layout, x, y);
    // At factor 3, pointer moves inside one 3x3 block of drawable pixels map to the same screen
    // pixel and make no event.
    if (point.x == x_ && point.y == y_) {
        return false;
    }
    event = At(HostEvent::Kind::PenMove, point);
    return true;
}

bool Stylus::Release(const Layout& layout, int x, int y, HostEvent& event) {
    if (!held_) {
        return false;
    }
    held_ = false;
    // Unlike Press, this ignores onScreen: a lift outside the picture must still end the stroke.
    event = At(HostEvent::Kind::PenUp, MapToScreen(layout, x, y));
    return true;
}

} // namespace vantrel::sdl
