// full_repaint.h: the whole picture composed afresh on the BackBuffer (white ground, every cell,
// both labels, the score) and presented on the main window.
#pragma once

#include <windows.h>

// Called by the main window's WM_PAINT with the surface of BeginPaint, and by ShowFullFrame.
void PaintFullBoard(HDC windowSurface);

// The frame hook: called by the rules each time a fall has filled the board again, before the
// next search. Takes the main window's surface around the one picture.
void ShowFullFrame(void);
