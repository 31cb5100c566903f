// host.h: the host interface, which lives in vantrel/host.h so the program's entry can choose a
// host. Kept here for the platform's own sources that include "hosts/host.h".
#pragma once

#include <vantrel/host.h>

namespace vantrel {

// The desktop host, defined by host_sdl.cpp when the build has SDL2 (VANTREL_HAVE_SDL_HOST).
std::unique_ptr<Host> MakeSdlHost(std::string* error);

} // namespace vantrel
