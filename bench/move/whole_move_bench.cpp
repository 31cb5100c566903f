// whole_move_bench.cpp: whole moves as the pen handler plays them (AttemptSwap with the
// display's hooks on the real main window and screen), with no pacing: how many frames a second
// drawing alone allows, for a move that scores and cascades and for one that slides back.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "screen_fixture.h"
#include "game/shell_state.h"

namespace {

long frames = 0;

void CountedShowFrame() {
    ++frames;
    ShowFrame();
}
void CountedShowFullFrame() {
    ++frames;
    ShowFullFrame();
}

void OpenOnce() {
    static bool open = [] {
        vantrel::testing::OpenGameScreen();
        frameHooks.ShowFrame = CountedShowFrame;
        frameHooks.ShowFullFrame = CountedShowFullFrame;
        return true;
    }();
    (void)open;
}

// The pattern board (no two equal neighbours), with row 7 set so that swapping cells 58 and
// 59 makes a run of three of kind 1 at cells 57 to 59... or, with `scoring` 0, a swap of two
// cells that makes nothing.
void Deal(bool scoring) {
    signed char board[64];
    vantrel::testing::PatternBoard(board);
    const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
    if (scoring) {
        // Row 7 reads 1 1 x 1 ...: moving the third 1 left fills the gap.
        board[56] = 1;
        board[57] = 1;
        board[58] = 5;
        board[59] = 1;
        board[48] = 4; // keep column 0 and row 6 free of runs
        board[49] = 6;
    }
    vantrel::testing::SetQuietState(board, next);
    srand(7);
}

void WholeMove(benchmark::State& state, bool scoring, int first, int second) {
    OpenOnce();
    long drawn = 0;
    long moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Deal(scoring);
        frames = 0;
        state.ResumeTiming();
        GameState.chain = 0;
        AttemptSwap(first, second);
        drawn += frames;
        ++moves;
    }
    state.counters["frames_per_move"] = static_cast<double>(drawn) / static_cast<double>(moves);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kIsRate);
}

void BM_ScoringMove(benchmark::State& state) {
    WholeMove(state, true, 58, 59);
}
BENCHMARK(BM_ScoringMove)->Unit(benchmark::kMicrosecond);

void BM_MoveThatSlidesBack(benchmark::State& state) {
    WholeMove(state, false, 27, 28);
}
BENCHMARK(BM_MoveThatSlidesBack)->Unit(benchmark::kMicrosecond);

} // namespace
