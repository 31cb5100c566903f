// gem_corner.h: where a cell's gem stands in this frame, for both painters: its cell's corner,
// moved along the swap or the fall under way. Reads GameState; inline, like the copies it feeds.
#pragma once

#include "display/layout.h"
#include "game/game_state.h"

// The top-left corner of the gem of `cell`; `emptyBelow` tells whether an empty cell lies
// below it in its column (the painters walk each column from the bottom and know). In a swap
// the first cell's gem moves swapOffset pixels towards the second's and the second's as far
// back, sideways for neighbours in a row and upright for neighbours in a column; in a fall every
// gem above an empty cell is fallOffset pixels lower. The fields are tested in the rules' order:
// fall, then swap.
inline void GemCorner(int cell, int emptyBelow, int* left, int* top) {
    *left = CellLeft(cell);
    *top = CellTop(cell);
    if (GameState.fallOffset != NO_ANIMATION) {
        *top += emptyBelow ? GameState.fallOffset : 0;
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
