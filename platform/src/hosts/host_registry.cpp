// host_registry.cpp: which host the window system talks to, and the hosts known by name.
// Calls the host factories only.
#include "hosts/host.h"

#include <cstdlib>

#include "vantrel/window.h"

namespace vantrel {
namespace {
Host* currentHost = nullptr;
} // namespace

void SetHost(Host* host) {
    currentHost = host;
}
Host* CurrentHost() {
    return currentHost;
}

std::unique_ptr<Host> CreateHost(const std::string& name, std::string& error) {
    if (name == "headless") {
        return MakeHeadlessHost(nullptr);
    }
    if (name == "sdl") {
#ifdef VANTREL_HAVE_SDL_HOST
        // On the desktop the single-instance rendezvous is shared by the X display.
        if (const char* display = std::getenv("DISPLAY")) {
            SetDesktopName(std::string("display:") + display);
        }
        return MakeSdlHost(error);
#else
        error = "this build has no desktop (SDL2) host";
        return nullptr;
#endif
    }
    error = "unknown host '" + name + "' (expected headless or sdl)";
    return nullptr;
}

} // namespace vantrel
