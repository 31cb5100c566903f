// gem_corner.h: where a cell's gem stands in this frame, for both painters: its cell's corner,
// moved along the swap or the fall under way. Reads GameState; inline, like the copies it feeds.
#pragma once

#include "display/layout.h"
#include "game/game_state.h"

// Whether the gem of `cell` falls in this frame: an empty cell lies somewhere below it.
inline int FallsThisFrame(int cell) {
    for (int below = cell + BOARD_COLUMNS; below < BOARD_CELLS; below += BOARD_COLUMNS) {
        if (GameState.Board[below] == 0) {
            return 1;
        }
    }
    return 0;
}

// The top-left corner of the gem of `cell`. In a swap the first cell's gem moves swapOffset
// pixels towards the second's and the second's as far back, sideways for neighbours in a row
// and upright for neighbours in a column; in a fall every gem above an empty cell is fallOffset
// pixels lower. The painters test the fields in the rules' order: fall, then swap.
inline void GemCorner(int cell, int* left, int* top) {
    *left = CellLeft(cell);
    *top = CellTop(cell);
    if (GameState.fallOffset != NO_ANIMATION) {
        *top += FallsThisFrame(cell) ? GameState.fallOffset : 0;
    } else if (GameState.swapOffset != NO_ANIMATION) {
        int first = GameState.firstCell;
        int second = GameState.secondCell;
        int distance = first > second ? first - second : second - first;
        int direction = 0;
        if (distance != 0 && cell == first) {
            direction = 1;
        } else if (distance != 0 && cell == second) {
            direction = -1;
        }
        if (distance == 1) {
            *left += direction * GameState.swapOffset;
        } else {
            *top += direction * GameState.swapOffset;
        }
    }
}
