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
        droppingStroke_ = strokes_ >= kMaxStrokes;
        if (droppingStroke_) {
            return;
        }
        ++strokes_;
        break;
    case Kind::PenMove:
        if (droppingStroke_) {
            return;
        }
        if (!events_.empty() && events_.back().kind == Kind::PenMove) {
            events_.back() = event;
            return;
        }
        break; // one at most after each other event: bounded with them
    case Kind::PenUp:
        if (droppingStroke_) {
            droppingStroke_ = false;
            return;
        }
        break; // its press is queued or taken: always kept
    case Kind::KeyDown:
        if (keyPresses_ >= kMaxKeyPresses) {
            // A repeat of a key whose press was kept leaves its release to be kept.
            droppedKeys_.set(key, !keptKeys_.test(key));
            return;
        }
        ++keyPresses_;
        droppedKeys_.reset(key);
        keptKeys_.set(key);
        break;
    case Kind::KeyUp: {
        const bool dropped = droppedKeys_.test(key);
        droppedKeys_.reset(key);
        keptKeys_.reset(key);
        if (dropped) {
            return;
        }
        break; // pressed before the queue saw it, or its press kept
    }
    case Kind::Close:
        closeQueued_ = true; // ahead of everything, once
        return;
    case Kind::None:
    case Kind::Wake:
        return; // nothing to hand on
    default:
        if (others_ >= kMaxOthers) {
            return;
        }
        ++others_;
        break;
    }
    events_.push_back(event);
}

void InputQueue::PushFirst(const StandIns& events) {
    // The last key's are all taken by now: its next key came after them.
    standIns_ = events;
    taken_ = 0;
}

bool InputQueue::Pop(HostEvent& event) {
    using Kind = HostEvent::Kind;
    if (closeQueued_) {
        closeQueued_ = false;
        event = HostEvent{};
        event.kind = Kind::Close;
        return true;
    }
    if (taken_ < standIns_.count) {
        event = standIns_.At(taken_++);
        return true;
    }
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    switch (event.kind) {
    case Kind::PenDown:
        --strokes_;
        break;
    case Kind::KeyDown:
        --keyPresses_;
        break;
    case Kind::PenMove:
    case Kind::PenUp:
    case Kind::KeyUp:
        break;
    default:
        --others_;
        break;
    }
    return true;
}

InputBacklog InputQueue::Backlog() const {
    InputBacklog backlog;
    backlog.events = Size();
    backlog.limit = kMaxHeld;
    backlog.strokes = strokes_;
    backlog.strokeLimit = kMaxStrokes;
    // A key's stand-ins are left out: a press among them has its release right behind it.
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

void QueueFirst(const StandIns& events) {
    if (events.count == 0) {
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
