// score_digits.h: the two steps that end every frame of both painters: the six score digits and
// the present of the client area from the BackBuffer.
#pragma once

#include <windows.h>

// Called by DrawBoardFrame and PaintFullBoard: the six digits of GameState.score, leading zeros
// included, onto the BackBuffer.
void DrawScore(void);

// Called by DrawBoardFrame and PaintFullBoard last: (0, 0)-(right, bottom) of the BackBuffer,
// `client` being the main window's client rectangle, copied to the same place of windowSurface.
void PresentBackBuffer(HDC windowSurface, const RECT* client);
