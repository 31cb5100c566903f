// score_digits.cpp: the score digits and the present. Reads GameState.score and the surfaces of
// ShellState; draws only through BitBlt.
#include "display/score_digits.h"

#include "display/layout.h"
#include "display/strip_copy.h"
#include "game/game_state.h"
#include "game/shell_state.h"

void DrawScore(void) {
    const int powersOfTen[SCORE_DIGITS] = {100000, 10000, 1000, 100, 10, 1};
    int remaining = GameState.score;
    for (int place = 0; place < SCORE_DIGITS; place++) {
        int digit = remaining / powersOfTen[place];
        remaining = remaining % powersOfTen[place];
        CopyFromStrip(DigitLeft(place), SCORE_DIGITS_TOP, CELL_SIZE, CELL_SIZE,
                      DigitLeftInStrip(digit), STRIP_DIGIT_ROW_TOP, SRCCOPY);
    }
}

void PresentBackBuffer(HDC windowSurface, const RECT* client) {
    BitBlt(windowSurface, 0, 0, client->right, client->bottom, ShellState.backBufferSurface, 0, 0,
           SRCCOPY);
}
