// input_queue.cpp: the window system's one input queue and its lock, and posting from other
// threads. Calls only the host's Wake.
#include "win/input_queue.h"

#include <mutex>

#include "win/win_state.h"

namespace vantrel::win {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

InputQueue& Queue() {
    static InputQueue queue;
    return queue;
}

} // namespace

void InputQueue::Push(const HostEvent& event) {
    if (event.kind == HostEvent::Kind::PenMove && !events_.empty() &&
        events_.back().kind == HostEvent::Kind::PenMove) {
        events_.back() = event;
        return;
    }
    if (event.kind == HostEvent::Kind::PenMove && events_.size() >= kMaxEvents) {
        return;
    }
    events_.push_back(event);
}

bool InputQueue::Pop(HostEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

void QueueInput(const HostEvent& event) {
    std::lock_guard<std::mutex> guard(Lock());
    Queue().Push(event);
}

bool TakeInput(HostEvent& event) {
    std::lock_guard<std::mutex> guard(Lock());
    return Queue().Pop(event);
}

void ClearInput() {
    std::lock_guard<std::mutex> guard(Lock());
    Queue().Clear();
}

} // namespace vantrel::win

namespace vantrel {

void PostInput(const HostEvent& event) {
    win::QueueInput(event);
    if (Host* host = CurrentHost()) {
        host->Wake();
    }
}

} // namespace vantrel
