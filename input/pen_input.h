// pen_input.h: the hit test from a client pixel to a board cell, the neighbour test, and the
// three pen handlers that turn taps and drags into a selection and swaps.
#pragma once

// The cell whose inside (its lines excluded) holds client pixel (x, y), or -1 (NO_CELL).
int CellAtPoint(int x, int y);

// 1 when the two indices differ by exactly 1 or exactly 8, else 0; the indices alone decide, so
// the last cell of a row and the first of the next count as neighbours.
int AreNeighbours(int a, int b);

// Called by the main window's procedure for WM_LBUTTONDOWN with the client position.
void HandlePenDown(int x, int y);

// Called by the main window's procedure for WM_MOUSEMOVE with the client position.
void HandlePenMove(int x, int y);

// Called by the main window's procedure for WM_LBUTTONUP.
void HandlePenUp(void);
