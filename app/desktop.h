// desktop.h: the game in a window on the desktop: opening the SDL host with the command line's
// scale and pacing, and running AppMain on it.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

#include <vantrel/host.h>

#include "app/options.h"
#include "app/run_scope.h"

namespace vantrel {

// The opened desktop host, or null with a one-line reason (no display, or a build without one).
std::unique_ptr<Host> OpenDesktopHost(const Options& options, std::string& error);

// Runs AppMain on the host until the window closes; AppMain's result, or 1 with the reason in
// `error` when the display went away under the game (which was closed the normal way first).
int RunDesktop(Host& host, HINSTANCE instance, RunSetup setup, std::string& error);

} // namespace vantrel
