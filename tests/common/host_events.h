// host_events.h: host events in one call, for the tests and fuzz targets that feed the window
// system (or a host) by hand: a pen event at a screen point, a key with its modifiers.
#pragma once

#include <vantrel/host.h>

namespace hostevents {

inline vantrel::HostEvent Pen(vantrel::HostEvent::Kind kind, int x, int y) {
    vantrel::HostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

inline vantrel::HostEvent Key(vantrel::HostEvent::Kind kind, unsigned vk, bool control = false,
                              bool shift = false) {
    vantrel::HostEvent e;
    e.kind = kind;
    e.virtualKey = vk;
    e.control = control;
    e.shift = shift;
    return e;
}

} // namespace hostevents
