// input_queue.h: the input waiting for the window system, whoever brought it: the host, while the
// game was busy or idle, or another thread (the single-instance listener, the signal watcher).
// Plain logic over HostEvent; the window system keeps one, behind a lock (input_queue.cpp).
#pragma once

#include <bitset>
#include <cstddef>
#include <deque>

#include <vantrel/host.h>
#include <vantrel/window.h>

namespace vantrel::win {

// What the system's own queue does. The close is a posted message: it goes ahead of all the
// input waiting, so a backlog never holds it up (the move under way still ends first, as its
// handler runs to its end). Pen and keys stay in the order they came, bounded to what a player
// can mean while the game is busy: a few whole strokes (two taps make a move) and a few key
// presses. Consecutive pen moves keep only the latest position. What comes beyond the bound is
// dropped whole: a press with all of its stroke, a key press with its release. A release whose
// press was kept (queued, or taken before) is always kept, so no window ever sees a press without
// its release; so is one close.
class InputQueue {
  public:
    static constexpr std::size_t kMaxStrokes = 4;
    static constexpr std::size_t kMaxKeyPresses = 4;
    // Bring-to-front requests and messages posted to the main window.
    static constexpr std::size_t kMaxOthers = 64;
    // The pen events a key taken last stands for (Host::KeepsKey): a drag's three at most.
    static constexpr std::size_t kMaxStandIns = StandIns::kMax;
    // What the queue can hold at most. Besides the presses and the others: a release for each
    // queued stroke and one for the stroke under way, a release for each queued key press and
    // one for each key held before; a move at most between any two of those; the close; the
    // stand-ins of the key last taken.
    static constexpr std::size_t kMaxHeld =
        2 * (2 * kMaxStrokes + 1 + 2 * kMaxKeyPresses + 256 + kMaxOthers) + 1 + 1 + kMaxStandIns;

    void Push(const HostEvent& event);
    // Ahead of everything waiting, in their order: input a kept key stands for (Host::KeepsKey).
    // Never dropped, since a press's release must follow it.
    void PushFirst(const StandIns& events);
    bool Pop(HostEvent& event);
    bool Empty() const { return events_.empty() && !closeQueued_ && StandInsLeft() == 0; }
    std::size_t Size() const { return events_.size() + (closeQueued_ ? 1 : 0) + StandInsLeft(); }
    InputBacklog Backlog() const;
    void Clear() { *this = InputQueue(); }

  private:
    std::deque<HostEvent> events_; // everything but the close, in order
    std::size_t strokes_ = 0;      // pen presses in events_
    std::size_t keyPresses_ = 0;   // key presses in events_
    std::size_t others_ = 0;
    bool droppingStroke_ = false;  // the press of the stroke under way was dropped
    std::bitset<256> droppedKeys_; // keys whose hold began with a dropped press
    std::bitset<256> keptKeys_;    // keys with a press kept since their last release
    bool closeQueued_ = false;
    // The stand-ins of the key taken last, ahead of events_ (they come when it is taken, and the
    // next key comes after them).
    std::size_t StandInsLeft() const { return static_cast<std::size_t>(standIns_.count - taken_); }
    StandIns standIns_;
    int taken_ = 0;
};

// The window system's queue. QueueInput and TakeInput come from the window system's thread;
// PostInput (vantrel/window.h) from any thread, which then wakes the host's wait.
void QueueInput(const HostEvent& event);
void QueueFirst(const StandIns& events);
bool TakeInput(HostEvent& event);
void ClearInput();

} // namespace vantrel::win
