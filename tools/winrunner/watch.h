// watch.h: the runner's trace: a line before each scripted event, and the whole GameState at
// entry to every frame hook and every WM_PAINT that the system delivers to the main window.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace winrunner {

// Installs the display's frame hooks wrapped with trace lines, and a creation hook that watches
// the main window (class `mainClass`) from before its WM_CREATE. Called by main before AppMain.
void StartWatch(std::FILE* trace, const wchar_t* mainClass);

// One line of the trace (an event line of the feed).
void TraceLine(const std::string& line);

// Stops watching; false, with a reason, when a write to the trace failed along the way.
bool EndWatch(std::string& error);

} // namespace winrunner
