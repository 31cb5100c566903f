// cells.h: the cell helpers both painters share: the range test and the order cells are visited
// in. Reads nothing but its argument; inline, like the copies they feed.
#pragma once

#include "game/game_state.h"

static inline int IsCell(int cell) {
    return cell >= 0 && cell < BOARD_CELLS ? 1 : 0;
}

// Cells are visited column by column from the left and top to bottom within a column; where
// two copies overlap the later one wins, so the order is part of the picture.
static inline int CellInVisitingOrder(int step) {
    return (step % BOARD_ROWS) * BOARD_COLUMNS + step / BOARD_ROWS;
}
