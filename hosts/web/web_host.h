// web_host.h: the browser host, the screen in a page's <canvas>, for the web build's entry. Built
// only under Emscripten; game code never includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vantrel {

class Host;

// Called once by the web entry before AppMain. Null, with a one-line reason, when the page has
// no screen canvas to draw on.
std::unique_ptr<Host> CreateWebHost(std::string& error);

// The page's ?seed=N, read by the web entry before AppMain. True with the seed when the address
// has a good one; false when it has none, or a bad one, which is told on the console and ignored.
bool PageSeed(std::uint32_t& seed);

// Called by the web entry when AppMain has returned: the page stops taking input and shows that
// the game has ended, with a button that starts a new one.
void ShowGameEnded(int exitCode);

} // namespace vantrel
