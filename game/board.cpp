// board.cpp: DealBoard, HasEmptyCell and StartNewGame over GameState. Calls only rand, srand and
// GetTickCount.
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include "game/board.h"
#include "game/game_state.h"

static signed char DrawGem(void) {
    return (signed char)(rand() % GEM_KINDS + 1);
}

void DealBoard(void) {
    memset(GameState.Board, 0, sizeof(GameState.Board));
    memset(GameState.NextTiles, 0, sizeof(GameState.NextTiles));
    // The waiting gem of column i is drawn just before row i: a seed always gives the same game.
    for (int i = 0; i < BOARD_ROWS; i++) {
        GameState.NextTiles[i] = DrawGem();
        for (int column = 0; column < BOARD_COLUMNS; column++) {
            GameState.Board[i * BOARD_COLUMNS + column] = DrawGem();
        }
    }
}

int HasEmptyCell(void) {
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        if (GameState.Board[cell] == 0) {
            return 1;
        }
    }
    return 0;
}

void StartNewGame(void) {
    srand(GetTickCount());
    GameState.level = 1;
    GameState.score = 0;
    GameState.movePoints = 0;
    GameState.fallOffset = NO_ANIMATION;
    GameState.vanishPhase = NO_ANIMATION;
}
