// desktop.cpp: the desktop host for the program's entry. Builds without the SDL host too, and
// then says so.
#include "app/desktop.h"

#ifdef VANTREL_HAVE_SDL_HOST
#include <vantrel/sdl_host.h>
#endif

#include "app/signals.h"
#include "shell/main_window.h"

namespace vantrel {

std::unique_ptr<Host> OpenDesktopHost(const Options& options, std::string& error) {
#ifdef VANTREL_HAVE_SDL_HOST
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
    SetSignalTarget(&host);
    WCHAR commandLine[1] = {0};
    int result = AppMain(instance, nullptr, commandLine, SW_SHOW);
    SetSignalTarget(nullptr);
    SetHost(nullptr);
    return result;
}

} // namespace vantrel
