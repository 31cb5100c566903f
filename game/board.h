// board.h: dealing the board at random, the empty-cell test and the counters of a new game.
#pragma once

// Called only by DealFreshBoard: fills Board and NextTiles with 72 draws, row by row.
void DealBoard(void);

// Called by the fall of ResolveMove after each gravity pass: 1 when any cell holds 0, else 0.
int HasEmptyCell(void);

// Called by the main window's creation handler, once per run: seeds rand, resets the counters.
void StartNewGame(void);
