// host_sdl_input.h: the desktop's pointer as a stylus, and the queue in which the player's input
// waits while a move plays. Plain logic over HostEvent; calls only the layout arithmetic.
#pragma once

#include <vantrel/host.h>

#include "hosts/host_sdl_layout.h"

#include <bitset>
#include <cstddef>
#include <deque>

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

// First in, first out, and bounded. Like the system's own queue, consecutive pen moves keep only
// the latest position, so a long move leaves one move to handle, not hundreds. Once kMaxEvents
// wait, what comes is dropped whole: a press with all of its stroke, a key press with its
// release; a release whose press is queued is always kept (never a press without its release),
// and one close is always kept.
class InputQueue {
  public:
    static constexpr std::size_t kMaxEvents = 4096;
    // What the queue can hold at most: beyond kMaxEvents, one release of the stroke under way,
    // the releases of the keys held and one close.
    static constexpr std::size_t kMaxHeld = kMaxEvents + 1 + 256 + 1;

    void Push(const HostEvent& event);
    bool Pop(HostEvent& event);
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }

  private:
    bool Full() const { return events_.size() >= kMaxEvents; }

    std::deque<HostEvent> events_;
    bool droppingStroke_ = false;  // the press of the stroke under way was dropped
    std::bitset<256> droppedKeys_; // keys whose press was dropped
    bool closeQueued_ = false;
};

} // namespace vantrel::sdl
