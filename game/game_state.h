// game_state.h: GameState, the one global record of the game, and the game's constants. The rules
// write it; the input, the shell and the painters read it (and the first two write a few fields).
#pragma once

#include <windows.h>

#define BOARD_COLUMNS 8
#define BOARD_ROWS 8
#define BOARD_CELLS 64
#define GEM_KINDS 7
#define CELL_SIZE 30
#define SHORTEST_RUN 3
#define HIGHEST_LEVEL 20
#define HIGHEST_SCORE 999999
#define NO_CELL (-1)
#define NO_ANIMATION (-1)

struct GameStateRecord {
    signed char Board[BOARD_CELLS];       // TileKind by CellIndex: 0 empty, 1 to 7 a gem
    signed char MatchMarks[BOARD_CELLS];  // runs found through each cell by the last search
    signed char NextTiles[BOARD_COLUMNS]; // the gem that enters each column next
    int level;
    int score;
    int movePoints;
    int chain;
    int levelThresholds[HIGHEST_LEVEL];
    int firstCell;
    int secondCell;
    int penDown;
    int swapOffset;
    int swapStep;
    int vanishPhase;
    int fallOffset;
    int fallStep;
    WCHAR scoreLabel[6];
    WCHAR levelLabelFormat[5];
};

// Static lifetime: holds its initial values at start and lasts the whole run (game_state.cpp).
extern GameStateRecord GameState;
