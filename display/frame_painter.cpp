// frame_painter.cpp: DrawBoardFrame and the ShowFrame hook. Reads GameState and ShellState, writes
// neither; touches only what the frame moves or highlights, then the digits and the present.
#include "display/frame_painter.h"

#include "display/cells.h"
#include "display/gem_corner.h"
#include "display/layout.h"
#include "display/score_digits.h"
#include "display/strip_copy.h"
#include "game/game_state.h"
#include "game/shell_state.h"

static void DrawSwapFrame(void) {
    int first = GameState.firstCell;
    int second = GameState.secondCell;
    if (first != NO_CELL && second != NO_CELL) {
        CopyWhiteOverCell(first);
        CopyWhiteOverCell(second);
    }
    int distance = first > second ? first - second : second - first;
    if (distance == 0) {
        return;
    }
    for (int step = 0; step < BOARD_CELLS; step++) {
        int cell = CellInVisitingOrder(step);
        if (cell != first && cell != second) {
            continue;
        }
        int left;
        int top;
        GemCorner(cell, 0, &left, &top);
        CopyGem(GameState.Board[cell], left, top);
    }
}

static void DrawVanishFrame(void) {
    int phase = GameState.vanishPhase;
    for (int step = 0; step < BOARD_CELLS; step++) {
        int cell = CellInVisitingOrder(step);
        if (GameState.MatchMarks[cell] != 0) {
            CopyWhiteOverCell(cell);
            CopyVanishingGem(GameState.Board[cell], cell, phase);
        }
    }
}

// The inversion with the white square turns every colour component over, the outline included.
static void DrawSelectionFrame(void) {
    int cell = GameState.firstCell;
    if (!IsCell(cell)) {
        return;
    }
    int left = CellLeft(cell);
    int top = CellTop(cell);
    CopyGem(GameState.Board[cell], left, top);
    CopyFromStrip(left, top, CELL_SIZE, CELL_SIZE, GemLeftInStrip(WHITE_TILE), STRIP_GEM_ROW_TOP,
                  SRCINVERT);
}

// Bottom-up, so that a gem knows whether an empty cell lies anywhere below it: only those fall.
static void DrawFallFrame(void) {
    int offset = GameState.fallOffset;
    for (int column = 0; column < BOARD_COLUMNS; column++) {
        int emptyMet = 0;
        for (int row = BOARD_ROWS - 1; row >= 0; row--) {
            int cell = row * BOARD_COLUMNS + column;
            int kind = GameState.Board[cell];
            if (kind == 0) {
                emptyMet = 1;
            } else if (emptyMet) {
                int left;
                int top;
                GemCorner(cell, emptyMet, &left, &top);
                CopyWhiteOverCell(cell);
                CopyGem(kind, left, top);
            }
        }
        if (emptyMet) {
            CopyEnteringGem(GameState.NextTiles[column], column, offset);
        }
    }
}

void DrawBoardFrame(HDC windowSurface) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(ShellState.mainWindow, &client);
    if (GameState.fallOffset != NO_ANIMATION) {
        DrawFallFrame();
    } else if (GameState.swapOffset != NO_ANIMATION) {
        DrawSwapFrame();
    } else if (GameState.vanishPhase != NO_ANIMATION) {
        DrawVanishFrame();
    } else {
        DrawSelectionFrame();
    }
    DrawScore();
    PresentBackBuffer(windowSurface, &client);
}

void ShowFrame(void) {
    HDC windowSurface = GetDC(ShellState.mainWindow);
    DrawBoardFrame(windowSurface);
    ReleaseDC(ShellState.mainWindow, windowSurface);
}
