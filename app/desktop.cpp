// desktop.cpp: the desktop host for the program's entry. Builds without the SDL host too, and
// then says so.
#include "app/desktop.h"

#if __has_include(<vantrel/sdl_host.h>)
#include <vantrel/sdl_host.h>
#define VANTREL_DESKTOP_HOST 1
#endif

#include "shell/main_window.h"

namespace vantrel {

std::unique_ptr<Host> OpenDesktopHost(const Options& options, std::string& error) {
#ifdef VANTREL_DESKTOP_HOST
    std::unique_ptr<Host> host =
        CreateSdlHost(options.scale ? *options.scale : 0, options.frameMs, &error);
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
    error = "this build has no desktop window";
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
