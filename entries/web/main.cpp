// main.cpp (web): the program's entry in a browser page. Takes the page's seed, installs it with
// the display's frame hooks, the browser host and the built-in glyphs for the run, and runs
// AppMain; when it returns the page shows that the game has ended. Calls the shell's AppMain and
// the platform's entry views.
#include <windows.h>

#include <vantrel/host.h>
#include <vantrel/resources.h>
#include "hosts/native/glyph_table.h"
#include "hosts/web/web_host.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/run_scope.h"
#include "shell/main_window.h"

int main() {
    vantrel::RunSetup setup;
    setup.glyphs = &vantrel::BuiltGlyphs();
    std::uint32_t seed = 0;
    if (vantrel::PageSeed(seed)) {
        setup.seed = seed;
    }

    std::string error;
    std::unique_ptr<vantrel::Host> host = vantrel::CreateWebHost(error);
    if (!host) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        vantrel::ShowGameEnded(1);
        return 1;
    }
    setup.host = host.get();

    int exitCode = 0;
    {
        vantrel::RunScope scope(setup);
        WCHAR commandLine[1] = {0};
        exitCode = AppMain(vantrel::ProgramModule(), nullptr, commandLine, SW_SHOW);
    }
    vantrel::ShowGameEnded(exitCode);
    return exitCode;
}
