// desktop_none.cpp: the desktop window of a build without one (the headless target): opening it
// says so, and nothing else is reached.
#include "app/desktop.h"

namespace vantrel {

std::unique_ptr<Host> OpenDesktopHost(const Options&, std::string& error) {
    error = "this build has no desktop window (it was built without SDL2)";
    return nullptr;
}

int RunDesktop(Host&, HINSTANCE, RunSetup, std::string&) {
    return 1;
}

} // namespace vantrel
