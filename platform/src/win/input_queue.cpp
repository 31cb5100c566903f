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

void InputQueue::PushFirst(const std::vector<HostEvent>& events) {
    const std::size_t count = events.size() < kMaxStandIns ? events.size() : kMaxStandIns;
    events_.insert(events_.begin(), events.begin(), events.begin() + static_cast<long>(count));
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

InputBacklog InputQueue::Backlog() const {
    InputBacklog backlog;
    backlog.events = events_.size();
    backlog.limit = kMaxEvents;
    for (const HostEvent& event : events_) {
        if (event.kind == HostEvent::Kind::PenDown) {
            backlog.unreleased += backlog.lastPressOpen ? 1 : 0;
            backlog.lastPressOpen = true;
        } else if (event.kind == HostEvent::Kind::PenUp) {
            backlog.lastPressOpen = false;
        }
    }
    return backlog;
}

void QueueInput(const HostEvent& event) {
    std::lock_guard<std::mutex> guard(Lock());
    Queue().Push(event);
}

void QueueFirst(const std::vector<HostEvent>& events) {
    if (events.empty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(Lock());
    Queue().PushFirst(events);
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

InputBacklog WaitingInput() {
    std::lock_guard<std::mutex> guard(win::Lock());
    return win::Queue().Backlog();
}

} // namespace vantrel
