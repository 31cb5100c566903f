// frame_painter.h: one incremental frame of an animation or a fresh selection, drawn over the
// last frame on the BackBuffer and presented on the main window.
#pragma once

#include <windows.h>

// Called by ShowFrame (and by tests and benchmarks with a surface of their own): draws the frame
// that GameState describes on top of the BackBuffer and presents it on windowSurface.
void DrawBoardFrame(HDC windowSurface);

// The frame hook: called by the rules for every swap, vanish and fall frame and by the pen-down
// handler for a new selection. Takes the main window's surface around the one frame.
void ShowFrame(void);
