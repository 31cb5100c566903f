// game_rules_bench.cpp: the cost of the rules alone, with hooks that draw nothing: a search of a
// full board, a fresh deal, and whole moves (one that scores, one that slides back).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "game/matching.h"
#include "game/moves.h"

namespace {

int framesShown = 0;
void CountFrame() {
    framesShown++;
}

// A dealt board between moves, as the start of a game leaves it.
GameStateRecord DealtState(unsigned seed) {
    srand(seed);
    DealFreshBoard();
    GameState.vanishPhase = -1;
    GameState.level = 1;
    GameState.score = 0;
    GameState.movePoints = 0;
    return GameState;
}

// The first neighbouring pair whose exchange does (or does not) make a run on `state`.
bool FindSwap(const GameStateRecord& state, bool scoring, int* first, int* second) {
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        for (int step : {1, 8}) {
            int other = cell + step;
            if (other >= BOARD_CELLS || (step == 1 && cell % 8 == 7)) {
                continue;
            }
            GameState = state;
            signed char held = GameState.Board[cell];
            GameState.Board[cell] = GameState.Board[other];
            GameState.Board[other] = held;
            bool makesRun = FindMatches() != 0;
            GameState = state;
            if (makesRun == scoring) {
                *first = cell;
                *second = other;
                return true;
            }
        }
    }
    return false;
}

void BM_FindMatchesFullBoard(benchmark::State& s) {
    GameState = DealtState(7);
    for (auto _ : s) {
        benchmark::DoNotOptimize(FindMatches());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FindMatchesFullBoard);

void BM_DealFreshBoard(benchmark::State& s) {
    srand(11);
    for (auto _ : s) {
        DealFreshBoard();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DealFreshBoard);

void RunMove(benchmark::State& s, bool scoring) {
    frameHooks.ShowFrame = CountFrame;
    frameHooks.ShowFullFrame = CountFrame;
    GameStateRecord start{};
    int first = -1;
    int second = -1;
    for (unsigned seed = 1; seed < 1000; seed++) {
        start = DealtState(seed);
        if (FindSwap(start, scoring, &first, &second)) {
            break;
        }
    }
    framesShown = 0;
    long moves = 0;
    for (auto _ : s) {
        // Restoring the board and the seed makes every iteration the same move and cascade.
        GameState = start;
        srand(3);
        GameState.chain = 0;
        AttemptSwap(first, second);
        benchmark::ClobberMemory();
        moves++;
    }
    s.counters["frames_per_move"] = moves ? static_cast<double>(framesShown) / moves : 0;
}

void BM_AttemptSwapScoring(benchmark::State& s) {
    RunMove(s, true);
}
BENCHMARK(BM_AttemptSwapScoring);

void BM_AttemptSwapWayBack(benchmark::State& s) {
    RunMove(s, false);
}
BENCHMARK(BM_AttemptSwapWayBack);

} // namespace
