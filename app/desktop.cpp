// desktop.cpp: the desktop host for the program's entry. Builds without the SDL host too, and
// then says so.
#include "app/desktop.h"

#ifdef VANTREL_HAVE_SDL_HOST
#include <vantrel/sdl_host.h>
#endif

#include <cstdlib>

#include <vantrel/window.h>

#include "shell/main_window.h"

namespace vantrel {

std::unique_ptr<Host> OpenDesktopHost(const Options& options, std::string& error) {
#ifdef VANTREL_HAVE_SDL_HOST
    // SDL falls back to its invisible offscreen driver when there is no display; a player would
    // then face a window nobody can see. Unless a driver is named on purpose, ask for a display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((driver == nullptr || *driver == 0) && (x11 == nullptr || *x11 == 0) &&
        (wayland == nullptr || *wayland == 0)) {
        error = "no desktop display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                "is set)";
        return nullptr;
    }
    // Every start on the same display shares one single-instance rendezvous.
    if (x11 != nullptr && *x11 != 0) {
        SetDesktopName(std::string("display:") + x11);
    } else if (wayland != nullptr && *wayland != 0) {
        SetDesktopName(std::string("wayland:") + wayland);
    }
    SdlHostOptions sdl;
    sdl.scale = options.scale ? *options.scale : 0;
    sdl.frameMs = options.frameMs;
    std::unique_ptr<Host> host = CreateSdlHost(sdl, &error);
    if (!host) {
        return nullptr;
    }
    std::string reason;
    if (!host->Open(&reason)) {
        error = "cannot open a window on the display (" + reason + ")";
        return nullptr;
    }
    return host;
#else
    (void)options;
    error = "this build has no desktop window (it was built without SDL2)";
    return nullptr;
#endif
}

int RunDesktop(Host& host, HINSTANCE instance) {
    SetHost(&host);
    WCHAR commandLine[1] = {0};
    int result = AppMain(instance, nullptr, commandLine, SW_SHOW);
    SetHost(nullptr);
    return result;
}

} // namespace vantrel
