// replay_host.cpp: the desktop window's replay of an events file (replay_host.h).
#include "app/replay_host.h"

namespace vantrel {
namespace {

bool PlayersInput(const HostEvent& event) {
    switch (event.kind) {
    case HostEvent::Kind::PenDown:
    case HostEvent::Kind::PenMove:
    case HostEvent::Kind::PenUp:
    case HostEvent::Kind::KeyDown:
    case HostEvent::Kind::KeyUp:
        return true;
    default:
        return false; // a close, a bring-to-front, a wake: the window's, not the game's input
    }
}

} // namespace

bool ReplayHost::WindowEvent(HostEvent& event, double deadlineMs) {
    while (window_.WaitInput(event, deadlineMs)) {
        if (!PlayersInput(event)) {
            return true;
        }
    }
    return false;
}

bool ReplayHost::WaitInput(HostEvent& event, double deadlineMs) {
    if (!replaying_) {
        return window_.WaitInput(event, deadlineMs);
    }
    if (deadlineMs != kNoDeadline) {
        // A frame is held: the window is served until it is due, the player's input dropped.
        return WindowEvent(event, deadlineMs);
    }
    // Idle: what the window has waiting first (a close, a repair), then the script's next event.
    if (WindowEvent(event, window_.NowMs())) {
        return true;
    }
    if (script_(event)) {
        return true;
    }
    replaying_ = false;
    if (ended_) {
        ended_();
    }
    return window_.WaitInput(event, deadlineMs);
}

} // namespace vantrel
