// matching.cpp: FindMatches, AwardPoints and DealFreshBoard over GameState. Calls only DealBoard.
#include <string.h>

#include "game/board.h"
#include "game/game_state.h"
#include "game/matching.h"

// The tally of one search: the points of the counted runs and how many there were.
struct SearchTally {
    int points;
    int runs;
};

// Closes the run of `length` cells that ends just before `end`, `stride` apart, and counts it when
// it is long enough. Empty cells never form a run.
static void CloseRun(int end, int stride, int length, signed char kind, int level,
                     SearchTally* tally) {
    if (length < SHORTEST_RUN || kind == 0) {
        return;
    }
    for (int k = 1; k <= length; k++) {
        GameState.MatchMarks[end - k * stride]++;
    }
    tally->points += level * length * 10;
    tally->runs++;
}

// Searches one line of 8 cells from `start`, `stride` apart (1 for a row, 8 for a column).
static void SearchLine(int start, int stride, int level, SearchTally* tally) {
    signed char kind = GameState.Board[start];
    int length = 1;
    for (int k = 1; k < BOARD_COLUMNS; k++) {
        int cell = start + k * stride;
        if (GameState.Board[cell] == kind) {
            length++;
        } else {
            CloseRun(cell, stride, length, kind, level, tally);
            kind = GameState.Board[cell];
            length = 1;
        }
    }
    CloseRun(start + BOARD_COLUMNS * stride, stride, length, kind, level, tally);
}

int FindMatches(void) {
    GameState.movePoints = 0;
    memset(GameState.MatchMarks, 0, sizeof(GameState.MatchMarks));
    int level = GameState.level; // read once: it prices every run of this search
    SearchTally tally = {0, 0};
    for (int row = 0; row < BOARD_ROWS; row++) {
        SearchLine(row * BOARD_COLUMNS, 1, level, &tally);
    }
    for (int column = 0; column < BOARD_COLUMNS; column++) {
        SearchLine(column, BOARD_COLUMNS, level, &tally);
    }
    GameState.movePoints = tally.points;
    if (tally.runs == 0) {
        return 0;
    }
    GameState.vanishPhase = 0;
    return 1;
}

void AwardPoints(void) {
    int level = GameState.level;
    // Rounding down before the level multiplies keeps small finds early in a cascade bonus-free.
    int bonus = (GameState.movePoints * GameState.chain) / 100 * level;
    GameState.score += GameState.movePoints + bonus;
    if (GameState.score >= HIGHEST_SCORE) {
        GameState.score = HIGHEST_SCORE;
    }
    if (GameState.score > GameState.levelThresholds[level - 1]) {
        GameState.level = level + 1;
        if (GameState.level >= HIGHEST_LEVEL) {
            GameState.level = HIGHEST_LEVEL;
        }
    }
}

void DealFreshBoard(void) {
    do {
        DealBoard();
    } while (FindMatches() != 0);
}
