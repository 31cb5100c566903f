// game_state.cpp: the one GameState, with the values it holds when the program starts.
#include "game/game_state.h"

// Levels 17 and 18 need 300000 and 500000: the older values 30000 and 50000 lay below level 16's
// 200000, so every scoring find at those levels would have raised the level at once.
GameStateRecord GameState = {
    {0},
    {0},
    {0},
    1,
    0,
    0,
    0,
    {1000,  3000,  6000,  10000,  15000,  21000,  28000,  36000,  45000,  55000,
     66000, 78000, 91000, 105000, 130000, 200000, 300000, 500000, 700000, 900000},
    NO_CELL,
    NO_CELL,
    0,
    NO_ANIMATION,
    3,
    NO_ANIMATION,
    NO_ANIMATION,
    5,
    TEXT("Point"),
    TEXT("LV%d"),
};
