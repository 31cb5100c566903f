// input_queue.h: the input waiting for the window system, whoever brought it: the host, while a
// frame was held, or another thread (the single-instance listener). Plain logic over HostEvent;
// the window system keeps one, behind a lock (input_queue.cpp).
#pragma once

#include <cstddef>
#include <deque>

#include <vantrel/host.h>

namespace vantrel::win {

// First in, first out. Like the system's own queue, consecutive pen moves keep only the latest
// position, so a long move leaves one move to handle, not hundreds; past kMaxEvents further moves
// are dropped, never a press, a lift, a key or a close.
class InputQueue {
  public:
    static constexpr std::size_t kMaxEvents = 4096;
    void Push(const HostEvent& event);
    bool Pop(HostEvent& event);
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }
    void Clear() { events_.clear(); }

  private:
    std::deque<HostEvent> events_;
};

// The window system's queue. QueueInput and TakeInput come from the window system's thread;
// PostInput (vantrel/window.h) from any thread, which then wakes the host's wait.
void QueueInput(const HostEvent& event);
bool TakeInput(HostEvent& event);
void ClearInput();

} // namespace vantrel::win
