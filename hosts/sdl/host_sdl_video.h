// host_sdl_video.h: how the desktop host reaches the display: SDL's video started on the
// desktop that is there (X11 or Wayland, never a driver that draws nowhere), and the name of that
// desktop for the single-instance rendezvous. Used by the SDL host alone.
#pragma once

#include <string>

namespace vantrel::sdl {

// True with `desktop` naming the display ("sdl-x11::0"); false with the reason. `started` is set
// once SDL's video is up, so the caller owes SDL_Quit even after a refusal.
bool StartVideo(std::string& error, std::string& desktop, bool& started);

} // namespace vantrel::sdl
