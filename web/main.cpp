// main.cpp (web): the program's entry in a browser page. Installs the display's frame hooks, takes
// the page's seed, hands the window system the browser host and runs AppMain; when it returns the
// page shows that the game has ended. Calls the shell's AppMain and the platform's entry views.
#include <windows.h>

#include <vantrel/crt.h>
#include <vantrel/host.h>
#include <vantrel/resources.h>
#include <vantrel/web_host.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "shell/main_window.h"

int main() {
    frameHooks.ShowFrame = ShowFrame;
    frameHooks.ShowFullFrame = ShowFullFrame;

    std::uint32_t seed = 0;
    if (vantrel::PageSeed(seed)) {
        vantrel::ForceSeed(seed);
    }

    std::string error;
    std::unique_ptr<vantrel::Host> host = vantrel::CreateWebHost(error);
    if (!host) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        vantrel::ShowGameEnded(1);
        return 1;
    }
    vantrel::SetHost(host.get());

    WCHAR commandLine[1] = {0};
    int exitCode = AppMain(vantrel::ProgramModule(), nullptr, commandLine, SW_SHOW);

    vantrel::SetHost(nullptr);
    vantrel::ShowGameEnded(exitCode);
    return exitCode;
}
