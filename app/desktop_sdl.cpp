// desktop_sdl.cpp: the desktop window for the program's entry, over the SDL host (the desktop
// target; desktop_none.cpp stands in where there is none).
#include "app/desktop.h"

#include "hosts/sdl/sdl_host.h"

#include "app/signals.h"
#include "shell/main_window.h"

namespace vantrel {

std::unique_ptr<Host> OpenDesktopHost(const Options& options, std::string& error) {
    SdlHostOptions sdl;
    sdl.scale = options.scale ? *options.scale : 0;
    sdl.frameMs = options.frameMs;
    std::unique_ptr<Host> host = CreateSdlHost(sdl, error);
    if (!host) {
        return nullptr;
    }
    std::string reason;
    if (!host->Open(reason)) {
        error = "cannot open a window on the display (" + reason + ")";
        return nullptr;
    }
    return host;
}

int RunDesktop(Host& host, HINSTANCE instance, RunSetup setup, std::string& error) {
    setup.host = &host;
    RunScope scope(setup);
    SetSignalTarget(&host);
    WCHAR commandLine[1] = {0};
    int result = AppMain(instance, nullptr, commandLine, SW_SHOW);
    SetSignalTarget(nullptr);
    if (DisplayLost()) {
        error = "the connection to the display was lost";
        return 1;
    }
    return result;
}

} // namespace vantrel
