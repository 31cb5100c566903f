// full_repaint.cpp: PaintFullBoard and the ShowFullFrame hook. Reads GameState and ShellState,
// writes neither; makes and deletes one pen and one brush per call and nothing else.
#include "display/full_repaint.h"

#include "display/cells.h"
#include "display/gem_corner.h"
#include "display/layout.h"
#include "display/score_digits.h"
#include "display/strip_copy.h"
#include "game/game_state.h"
#include "game/shell_state.h"

// The back buffer keeps the pen and brush it held before: what comes back from selecting the
// kept ones again is what was made here.
static void ClearToWhite(const RECT* client) {
    HDC backBuffer = ShellState.backBufferSurface;
    HGDIOBJ keptPen = SelectObject(backBuffer, CreatePen(PS_SOLID, 1, 0x00FFFFFF));
    HGDIOBJ keptBrush = SelectObject(backBuffer, CreateSolidBrush(0x00FFFFFF));
    Rectangle(backBuffer, client->left, client->top, client->right, client->bottom);
    DeleteObject(SelectObject(backBuffer, keptPen));
    DeleteObject(SelectObject(backBuffer, keptBrush));
}

// Falling gems lower, resting gems in place, empty cells left white, then the entering gems.
static void DrawFallingBoard(void) {
    int offset = GameState.fallOffset;
    for (int column = 0; column < BOARD_COLUMNS; column++) {
        int emptyMet = 0;
        for (int row = BOARD_ROWS - 1; row >= 0; row--) {
            int cell = row * BOARD_COLUMNS + column;
            int kind = GameState.Board[cell];
            if (kind == 0) {
                emptyMet = 1;
            } else {
                int left;
                int top;
                GemCorner(cell, emptyMet, &left, &top);
                CopyGem(kind, left, top);
            }
        }
        if (emptyMet) {
            CopyEnteringGem(GameState.NextTiles[column], column, offset);
        }
    }
}

static void DrawCell(int cell) {
    int left;
    int top;
    int kind = GameState.Board[cell];
    GemCorner(cell, 0, &left, &top);
    if (GameState.swapOffset == NO_ANIMATION && GameState.vanishPhase != NO_ANIMATION &&
        GameState.MatchMarks[cell] != 0) {
        CopyVanishingGem(kind, cell, GameState.vanishPhase);
    } else {
        CopyGem(kind, left, top);
    }
}

static void DrawLabel(const WCHAR* text, int top, int bottom) {
    RECT box;
    SetRect(&box, LABEL_LEFT, top, LABEL_RIGHT, bottom);
    DrawTextW(ShellState.backBufferSurface, text, -1, &box, LABEL_TEXT_FORMAT);
}

void PaintFullBoard(HDC windowSurface) {
    RECT client;
    // Before the main window is recorded there is no client rectangle; the picture is still
    // composed whole so that the first incremental frame has something to build on.
    if (!GetClientRect(ShellState.mainWindow, &client)) {
        SetRect(&client, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    }
    ClearToWhite(&client);
    if (GameState.fallOffset != NO_ANIMATION) {
        DrawFallingBoard();
    } else {
        for (int step = 0; step < BOARD_CELLS; step++) {
            DrawCell(CellInVisitingOrder(step));
        }
    }
    WCHAR text[LABEL_BUFFER_LENGTH];
    wsprintfW(text, GameState.scoreLabel);
    DrawLabel(text, SCORE_LABEL_TOP, SCORE_LABEL_BOTTOM);
    wsprintfW(text, GameState.levelLabelFormat, GameState.level);
    DrawLabel(text, LEVEL_LABEL_TOP, LEVEL_LABEL_BOTTOM);
    DrawScore();
    PresentBackBuffer(windowSurface, &client);
}

void ShowFullFrame(void) {
    HDC windowSurface = GetDC(ShellState.mainWindow);
    PaintFullBoard(windowSurface);
    ReleaseDC(ShellState.mainWindow, windowSurface);
}
