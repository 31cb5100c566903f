// input_queue.h: the input waiting for the window system, whoever brought it: the host, while a
// frame was held, or another thread (the single-instance listener). Plain logic over HostEvent;
// the window system keeps one, behind a lock (input_queue.cpp).
#pragma once

#include <bitset>
#include <cstddef>
#include <deque>
#include <vector>

#include <vantrel/host.h>
#include <vantrel/window.h>

namespace vantrel::win {

// First in, first out, and bounded. Like the system's own queue, consecutive pen moves keep only
// the latest position, so a long move leaves one move to handle, not hundreds. Once kMaxEvents
// wait, what comes is dropped whole: a press with all of its stroke, a key press with its
// release; a release whose press is queued is always kept (never a press without its release),
// and one close is always kept.
class InputQueue {
  public:
    static constexpr std::size_t kMaxEvents = 4096;
    // What the queue can hold at most: beyond kMaxEvents, one release of the stroke under way,
    // the releases of the keys held, one close and the stand-ins of the key last taken.
    static constexpr std::size_t kMaxStandIns = 3;
    static constexpr std::size_t kMaxHeld = kMaxEvents + 1 + 256 + 1 + kMaxStandIns;

    void Push(const HostEvent& event);
    // Ahead of everything waiting, in their order: input a kept key stands for (Host::KeepsKey).
    // Never dropped, since a press's release must follow it; more than kMaxStandIns are cut.
    void PushFirst(const std::vector<HostEvent>& events);
    bool Pop(HostEvent& event);
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }
    InputBacklog Backlog() const;
    void Clear() { *this = InputQueue(); }

  private:
    bool Full() const { return events_.size() >= kMaxEvents; }

    std::deque<HostEvent> events_;
    bool droppingStroke_ = false;  // the press of the stroke under way was dropped
    std::bitset<256> droppedKeys_; // keys whose press was dropped
    bool closeQueued_ = false;
};

// The window system's queue. QueueInput and TakeInput come from the window system's thread;
// PostInput (vantrel/window.h) from any thread, which then wakes the host's wait.
void QueueInput(const HostEvent& event);
void QueueFirst(const std::vector<HostEvent>& events);
bool TakeInput(HostEvent& event);
void ClearInput();

} // namespace vantrel::win
