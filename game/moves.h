// moves.h: a move played out: the swap, the search and scoring, the vanish, the fall with its
// refill from NextTiles, the cascade and the way back. Every frame goes through frameHooks.
#pragma once

// Called by the pen-down and pen-move handlers with two neighbouring cells (1 or 8 apart); returns
// when the whole move, cascades or the way back included, is over.
void AttemptSwap(int first, int second);

// Called by AttemptSwap and by itself (the cascade): 1 when its search found a run and the vanish,
// fall and every cascade have been played out; 0 when nothing was found and nothing changed.
int ResolveMove(void);

// Called by ResolveMove after the fifth vanish frame: empties the marked cells, starts the fall.
void ClearMatchedCells(void);

// Called by the fall of ResolveMove: drops every column with an empty cell by one row and puts its
// waiting gem on top, drawing a new one for that column. Open to tests.
void ApplyGravityPass(void);
