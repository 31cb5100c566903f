// board_keys.h: play without a pointer, for the hosts with keys (the desktop window, the page):
// the focus cell a host keeps over the board, and the board's keys as the stylus events they
// stand for, so the game's own pen handlers do everything. Plain logic over HostEvent; calls
// nothing.
#pragma once

#include <bitset>

#include <vantrel/basics.h>
#include <vantrel/host.h>

namespace vantrel {

// The board on the screen: 8 x 8 cells of 30 pixels from the main window's corner, which lies
// under the top bar. The game's own numbers, which a host may not include:
// tests/keys/board_keys_test.cpp checks that they agree, and the corner.
inline constexpr int kBoardColumns = 8;
inline constexpr int kBoardRows = 8;
inline constexpr int kBoardCellPixels = 30;
inline constexpr int kBoardLeft = 0;
inline constexpr int kBoardTop = kBarHeight;

// The focus cell and whether its ring shows. The ring lies on the cell's own edge: its outer
// screen pixel light, its inner one dark, so it shows on every gem and on an inverted one.
struct FocusRing {
    bool shown = false;
    int column = 0;
    int row = 0;
    bool operator==(const FocusRing&) const = default;
};

// The cell's rectangle in screen pixels.
struct RingCell {
    int left, top, right, bottom;
};
RingCell CellOf(const FocusRing& ring);

class BoardKeys {
  public:
    // A key the window system is about to route (Host::KeepsKey). True when it is the board's:
    // an arrow moves the focus (stopping at the board's edges), Enter or Space taps the focused
    // cell (the pen down and up at its centre), Shift with an arrow drags from it to that
    // neighbour (down, a move and up at the neighbour's centre); `standIns` then gets those pen
    // events, for the window system to route in the key's place. Each shows the ring. Keys a
    // dialog or an open menu is up to take, and keys with Ctrl or Alt, are not the board's; nor
    // is a key's release unless its press was. A held Enter, Space or drag acts once. Those keys,
    // F10 (the menu's) and any key with Ctrl (a command's) hide the ring.
    bool Take(const HostEvent& key, const KeyScene& scene, StandIns& standIns);

    // The host's own pointer or touch input, as it hands it on: hides the ring, and a press on
    // a cell moves the focus there.
    void Pointer(const HostEvent& pen);

    const FocusRing& Ring() const { return ring_; }

  private:
    void Act(const HostEvent& key, bool repeat, StandIns& standIns);

    FocusRing ring_;
    std::bitset<256> held_; // the board's keys pressed and not yet let go
    bool penHeld_ = false;
};

} // namespace vantrel
