// start_gate.h (Windows build): one start of the program at a time on a desktop, for the entry.
// The system's find and its window's creation are two steps, so two quick starts could both find
// nothing and both make a window; the gate, a named mutex for the desktop, closes that gap.
#pragma once

#include <windows.h>

// Called by wWinMain before AppMain. Returns once this start may go on: it holds the gate (no
// other copy runs, or the one before has ended) and keeps it for the run, or another copy holds
// it and that copy's window exists, which the game's own FindWindowW then brings forward. False
// when another copy holds the gate and shows no window within the wait: the start then ends.
bool PassStartGate(HINSTANCE instance);

// Lets go of the gate, if this start holds it. Called by wWinMain once AppMain has returned.
void LeaveStartGate();
