// pen_input.cpp: CellAtPoint, AreNeighbours and the pen handlers. Keeps all its state in
// GameState; calls AttemptSwap, the ShowFrame hook and InvalidateRect on the main window.
#include "input/pen_input.h"

#include <windows.h>

#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "game/shell_state.h"

int CellAtPoint(int x, int y) {
    for (int column = 0; column < BOARD_COLUMNS; column++) {
        for (int row = 0; row < BOARD_ROWS; row++) {
            int left = CELL_SIZE * column;
            int top = CELL_SIZE * row;
            // Strict on all four sides: a point on a grid line belongs to no cell.
            if (left < x && x < left + CELL_SIZE && top < y && y < top + CELL_SIZE) {
                return row * BOARD_COLUMNS + column;
            }
        }
    }
    return NO_CELL;
}

int AreNeighbours(int a, int b) {
    long long distance = (long long)a - (long long)b;
    if (distance < 0) {
        distance = -distance;
    }
    return distance == 1 || distance == BOARD_COLUMNS ? 1 : 0;
}

static int IsCell(int cell) {
    return cell >= 0 && cell < BOARD_CELLS ? 1 : 0;
}

// The repaint draws every gem plainly, which is what takes an inverted selection away.
static void DropSelection(void) {
    GameState.firstCell = NO_CELL;
    GameState.secondCell = NO_CELL;
    InvalidateRect(ShellState.mainWindow, NULL, FALSE);
}

void HandlePenDown(int x, int y) {
    GameState.chain = 0;
    GameState.penDown = 1;
    GameState.swapOffset = NO_ANIMATION;
    if (GameState.firstCell == NO_CELL) {
        GameState.firstCell = CellAtPoint(x, y);
        if (GameState.firstCell != NO_CELL) {
            frameHooks.ShowFrame();
        }
        return;
    }
    int hit = CellAtPoint(x, y);
    GameState.secondCell = hit;
    if (hit == NO_CELL) {
        return; // the selection and its picture stay
    }
    if (hit != GameState.firstCell && IsCell(GameState.firstCell) &&
        AreNeighbours(GameState.firstCell, hit)) {
        AttemptSwap(GameState.firstCell, hit);
    }
    DropSelection();
}

void HandlePenMove(int x, int y) {
    if (GameState.penDown == 0) {
        return;
    }
    int hit = CellAtPoint(x, y);
    GameState.secondCell = hit;
    if (IsCell(GameState.firstCell) && hit != NO_CELL && AreNeighbours(GameState.firstCell, hit)) {
        // The rest of this stroke must do nothing, so the pen no longer counts as held.
        GameState.penDown = 0;
        AttemptSwap(GameState.firstCell, hit);
        DropSelection();
        return;
    }
    GameState.secondCell = NO_CELL;
}

void HandlePenUp(void) {
    GameState.penDown = 0;
}
