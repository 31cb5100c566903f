// sdl_host.h: the desktop host, a real window over SDL2, for the program's entry. Built as its
// own library, vantrel_host_sdl, so the headless runner and the tests never need SDL.
#pragma once

#include <vantrel/basics.h>
#include <vantrel/host.h>

#include <memory>
#include <string>

namespace vantrel {

// The bounds CreateSdlHost accepts are kMaxScale and kMaxFrameMs (vantrel/basics.h).
struct SdlHostOptions {
    int scale = 0; // 0: the factor remembered from the last run (when it still fits), else the
                   // largest whole factor up to 4 that fits the display's usable area
    double frameMs = 1000.0 / 60; // how long each presented frame stays up; 0: no waiting
};

// Called once by the program's entry before AppMain. Reaches the desktop display; null, with a
// one-line reason in `error`, when there is none (no DISPLAY, no video driver) or an option is
// out of bounds. The window itself is made with the first presented frame, so a start that ends
// early (another copy runs) makes none. It names its desktop for the single-instance rendezvous
// (DesktopName: the video driver and its display).
// The window remembers its factor and place in $XDG_CONFIG_HOME/vantrel/window.conf as it
// closes; F11 (or the window manager) switches full screen, F11 or Escape outside a dialog returns.
// Setting VANTREL_PRESENT_LOG=FILE appends a line "present WALL_NS STEADY_NS" for every frame
// presented, for bench/desktop/figures.sh.
std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string& error);

} // namespace vantrel
