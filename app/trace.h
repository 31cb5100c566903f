// trace.h: the runner's JSON Lines trace: one line before each event, and one at entry to every
// frame hook and every WM_PAINT of the main window with the whole GameState.
#pragma once

#include <string>

namespace vantrel {

// The GameState line for a hook ("ShowFrame", "ShowFullFrame" or "WM_PAINT").
std::string GameStateTraceLine(const char* hook);

} // namespace vantrel
