// feed.h: the runner's input: the script's events played through the system's own input, one
// at each moment that the thread has nothing else to do (no message, no input, no repaint).
#pragma once

#include <windows.h>

#include <string>

#include "app/events.h"

namespace winrunner {

// What the desktop cannot play as the handheld does: a wait for a second start, and the stylus
// outside the game window's client area (the handheld's top bar and menu bar are not there).
// The empty string when the whole script can be played, else "LINE: why".
std::string Unplayable(const vantrel::EventScript& script);

// Starts feeding `script` from the first idle moment of this thread; `mainWindow` gives the
// main window once it is made. Called by main before AppMain.
void StartFeed(const vantrel::EventScript& script, HWND (*mainWindow)());

// After AppMain: empty when every event was played, else why the feed stopped.
std::string FeedFailure();

} // namespace winrunner
