// host_sdl_input.cpp: the stylus and the input queue of the desktop host. Calls the layout
// arithmetic only.
#include "hosts/host_sdl_input.h"

namespace vantrel::sdl {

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
    event = At(HostEvent::Kind::PenUp, MapToScreen(layout, x, y));
    return true;
}

void InputQueue::Push(const HostEvent& event) {
    using Kind = HostEvent::Kind;
    const unsigned key = event.virtualKey & 0xFF;
    switch (event.kind) {
    case Kind::PenDown:
        droppingStroke_ = Full();
        if (droppingStroke_) {
            return;
        }
        break;
    case Kind::PenMove:
        if (droppingStroke_) {
            return;
        }
        if (!events_.empty() && events_.back().kind == Kind::PenMove) {
            events_.back() = event;
            return;
        }
        if (Full()) {
            return;
        }
        break;
    case Kind::PenUp:
        if (droppingStroke_) {
            droppingStroke_ = false;
            return;
        }
        break; // its press is queued or taken: always kept
    case Kind::KeyDown:
        if (Full()) {
            droppedKeys_.set(key);
            return;
        }
        droppedKeys_.reset(key);
        break;
    case Kind::KeyUp:
        if (droppedKeys_.test(key)) {
            droppedKeys_.reset(key);
            return;
        }
        break;
    case Kind::Close:
        if (closeQueued_) {
            return;
        }
        closeQueued_ = true;
        break;
    default:
        if (Full()) {
            return;
        }
        break;
    }
    events_.push_back(event);
}

bool InputQueue::Pop(HostEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    if (event.kind == HostEvent::Kind::Close) {
        closeQueued_ = false;
    }
    return true;
}

} // namespace vantrel::sdl
