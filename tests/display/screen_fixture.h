// screen_fixture.h: a real main window of the window system with ShellState's two surfaces made
// exactly as the main window's WM_CREATE makes them (the tile strip loaded from resource 105 of
// the program's resources), and read-outs of those surfaces as pictures. Shared by the display
// and input tests and the display benchmark.
#pragma once

#include <windows.h>

#include "picture.h"

namespace vantrel::testing {

// Registers the test window class once, creates the window (its WM_CREATE makes the surfaces),
// and records it in ShellState.mainWindow. The window answers WM_PAINT with PaintFullBoard
// between BeginPaint and EndPaint, as the main window does.
void OpenGameScreen();
// Destroys the window; its WM_DESTROY releases the surfaces the way the main window does.
void CloseGameScreen();

// What the window's procedure has seen since the last ResetWindowCounts.
struct WindowCounts {
    int paints = 0;     // WM_PAINT
    int erases = 0;     // WM_ERASEBKGND
    int eraseFlags = 0; // WM_PAINT whose BeginPaint reported fErase
};
WindowCounts& Counts();
void ResetWindowCounts();

// The pixels of the bitmap selected into a memory surface.
Picture ReadSurface(HDC surface);
Picture BackBuffer();
// The tile strip as loaded, read once per screen.
const Picture& Strip();
// A 30 x 30 square of the strip: TileKind kind of row 0, digit d of row 1.
Picture GemSquare(int kind);
Picture DigitSquare(int digit);

// Writes a picture into the back buffer pixel by pixel (SetPixel), for "left as it was" checks.
void LoadBackBuffer(const Picture& picture);

// The main window's client area as the screen shows it (the window system's composed screen).
Picture ClientOnScreen();

// The client rectangle of the main window.
RECT ClientRect();

// Puts GameState in the quiet state between moves: no selection, no animation, pen up, chain 0,
// level 1, score 0, and the given board (64 kinds, row by row) and waiting gems.
void SetQuietState(const signed char board[64], const signed char nextTiles[8]);

// A board with no two equal neighbours in any row or column: (column + 2 * row) % 7 + 1.
void PatternBoard(signed char board[64]);

} // namespace vantrel::testing
