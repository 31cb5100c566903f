// sdl_host.h: the desktop host, a real window over SDL2, for the program's entry. Built as its
// own library, vantrel_host_sdl, so the headless runner and the tests never need SDL.
#pragma once

#include <vantrel/host.h>

#include <memory>
#include <string>

namespace vantrel {

// The bounds CreateSdlHost accepts, for the command line's messages.
inline constexpr int kMaxSdlScale = 8;
inline constexpr double kMaxSdlFrameMs = 1000;

struct SdlHostOptions {
    int scale = 0; // 0: largest whole factor up to 4 that fits the display's usable area
    double frameMs = 1000.0 / 60; // how long each presented frame stays up; 0: no waiting
};

// Called once by the program's entry before AppMain. Reaches the desktop display; null, with a
// one-line reason in `error`, when there is none (no DISPLAY, no video driver) or an option is
// out of bounds. The window itself
// appears with the first presented frame, so a start that ends early never shows one.
// Setting VANTREL_PRESENT_LOG=FILE appends one line per presented frame to FILE, for the figures.
std::unique_ptr<Host> CreateSdlHost(const SdlHostOptions& options, std::string* error);

} // namespace vantrel
