// moves.cpp: AttemptSwap, ResolveMove, ClearMatchedCells and the gravity pass over GameState.
// Calls the search and scoring, HasEmptyCell, rand and the two frame hooks.
#include <stdlib.h>

#include "game/board.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "game/matching.h"
#include "game/moves.h"

void AttemptSwap(int first, int second) {
    // The painters move firstCell's gem right or down and secondCell's the other way, so the
    // lower index must come first for the two to meet.
    GameState.firstCell = first < second ? first : second;
    GameState.secondCell = first < second ? second : first;
    int wayBack = 0;
    GameState.swapOffset = 0;
    do {
        GameState.swapOffset += GameState.swapStep;
        frameHooks.ShowFrame();
        if (GameState.swapOffset >= CELL_SIZE) {
            GameState.swapOffset = NO_ANIMATION;
            signed char held = GameState.Board[GameState.firstCell];
            GameState.Board[GameState.firstCell] = GameState.Board[GameState.secondCell];
            GameState.Board[GameState.secondCell] = held;
            if (ResolveMove() == 0 && !wayBack) {
                wayBack = 1;
                GameState.swapOffset = 0;
            }
        }
    } while (GameState.swapOffset != NO_ANIMATION);
}

int ResolveMove(void) {
    GameState.chain++;
    if (FindMatches() == 0) {
        return 0;
    }
    AwardPoints();

    // FindMatches left vanishPhase at 0: five frames, phases 1 to 5, then the cells empty.
    do {
        GameState.vanishPhase++;
        frameHooks.ShowFrame();
        if (GameState.vanishPhase >= 5) {
            ClearMatchedCells();
        }
    } while (GameState.vanishPhase != NO_ANIMATION);

    // The counter runs on through every pass of this call, so each pass falls faster than the
    // last; a nested call starts its own from 0.
    int fallFrames = 0;
    do {
        frameHooks.ShowFrame();
        GameState.fallOffset += GameState.fallStep + fallFrames;
        fallFrames++;
        if (GameState.fallOffset >= CELL_SIZE) {
            ApplyGravityPass();
            GameState.fallOffset = NO_ANIMATION;
            GameState.swapOffset = NO_ANIMATION;
            GameState.secondCell = NO_CELL;
            GameState.firstCell = NO_CELL;
            if (HasEmptyCell()) {
                GameState.fallOffset = 0;
            } else {
                frameHooks.ShowFullFrame();
                ResolveMove();
            }
        }
    } while (GameState.fallOffset != NO_ANIMATION);
    return 1;
}

void ClearMatchedCells(void) {
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        if (GameState.MatchMarks[cell] != 0) {
            GameState.Board[cell] = 0;
        }
    }
    GameState.vanishPhase = NO_ANIMATION;
    GameState.fallOffset = 0;
}

void ApplyGravityPass(void) {
    for (int column = 0; column < BOARD_COLUMNS; column++) {
        for (int row = BOARD_ROWS - 1; row >= 1; row--) {
            int cell = row * BOARD_COLUMNS + column;
            if (GameState.Board[cell] == 0) {
                GameState.Board[cell] = GameState.Board[cell - BOARD_COLUMNS];
                GameState.Board[cell - BOARD_COLUMNS] = 0;
            }
        }
        if (GameState.Board[column] == 0) {
            GameState.Board[column] = GameState.NextTiles[column];
            GameState.NextTiles[column] = (signed char)(rand() % GEM_KINDS + 1);
        }
    }
}
