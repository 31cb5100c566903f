// strip_copy.h: the copies both painters make from the TileStrip onto the BackBuffer of
// ShellState. Inline, so each painter's loops stay a plain series of BitBlt calls.
#pragma once

#include <windows.h>

#include "display/layout.h"
#include "game/shell_state.h"

// A width x height rectangle of the strip at (sourceLeft, sourceTop) copied to (left, top).
inline void CopyFromStrip(int left, int top, int width, int height, int sourceLeft, int sourceTop,
                          DWORD operation) {
    BitBlt(ShellState.backBufferSurface, left, top, width, height, ShellState.tileStripSurface,
           sourceLeft, sourceTop, operation);
}

// The whole square of TileKind kind (white for 0) with its top-left corner at (left, top).
inline void CopyGem(int kind, int left, int top) {
    CopyFromStrip(left, top, CELL_SIZE, CELL_SIZE, GemLeftInStrip(kind), STRIP_GEM_ROW_TOP,
                  SRCCOPY);
}

inline void CopyWhiteOverCell(int cell) {
    CopyGem(WHITE_TILE, CellLeft(cell), CellTop(cell));
}

// The centred part of a vanishing gem at phase v: 3v pixels cut from every side; none at v = 5.
inline void CopyVanishingGem(int kind, int cell, int phase) {
    int cut = VANISH_CUT_PER_PHASE * phase;
    int side = CELL_SIZE - 2 * cut;
    CopyFromStrip(CellLeft(cell) + cut, CellTop(cell) + cut, side, side, GemLeftInStrip(kind) + cut,
                  STRIP_GEM_ROW_TOP + cut, SRCCOPY);
}

// The lower `offset` rows of the gem entering column `column`, at the top edge of the board.
inline void CopyEnteringGem(int kind, int column, int offset) {
    CopyFromStrip(CELL_SIZE * column, 0, CELL_SIZE, offset, GemLeftInStrip(kind),
                  STRIP_GEM_ROW_TOP + CELL_SIZE - offset, SRCCOPY);
}
