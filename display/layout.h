// layout.h: where everything lies on the client area and in the tile strip. Plain numbers and
// inline arithmetic; included by the painters, the pen input and their tests.
#pragma once

#include "game/game_state.h"
#include "resources/resource_ids.h"

// The board: 8 x 8 cells of CELL_SIZE pixels from the client's top-left corner.
#define BOARD_WIDTH (BOARD_COLUMNS * CELL_SIZE)
#define BOARD_HEIGHT (BOARD_ROWS * CELL_SIZE)

// The game's picture: the board and below it the status row.
#define PICTURE_WIDTH 240
#define PICTURE_HEIGHT 270
#define STATUS_TOP BOARD_HEIGHT
#define STATUS_BOTTOM PICTURE_HEIGHT

// The two labels, stacked in the left CELL_SIZE pixels of the status row.
#define LABEL_LEFT 0
#define LABEL_RIGHT 30
#define SCORE_LABEL_TOP 240
#define SCORE_LABEL_BOTTOM 255
#define LEVEL_LABEL_TOP 255
#define LEVEL_LABEL_BOTTOM 270
// DT_CENTER | DT_VCENTER | DT_SINGLELINE: one line, centred both ways, cut at the box.
#define LABEL_TEXT_FORMAT 37
#define LABEL_BUFFER_LENGTH 20

// The six score digits, the most significant first, right of the labels.
#define SCORE_DIGITS 6
#define SCORE_DIGITS_LEFT 30
#define SCORE_DIGITS_TOP 240

// The tile strip (TILE_STRIP_RESOURCE): row 0 holds TileKind k at column k, row 1 digit d at d.
#define STRIP_GEM_ROW_TOP 0
#define STRIP_DIGIT_ROW_TOP 30
#define WHITE_TILE 0

// The vanishing gem shows a centred window that loses this much on each side per phase.
#define VANISH_CUT_PER_PHASE 3

inline int CellLeft(int cell) {
    return CELL_SIZE * (cell % BOARD_COLUMNS);
}
inline int CellTop(int cell) {
    return CELL_SIZE * (cell / BOARD_COLUMNS);
}
inline int GemLeftInStrip(int kind) {
    return CELL_SIZE * kind;
}
inline int DigitLeftInStrip(int digit) {
    return CELL_SIZE * digit;
}
inline int DigitLeft(int place) {
    return SCORE_DIGITS_LEFT + CELL_SIZE * place;
}
