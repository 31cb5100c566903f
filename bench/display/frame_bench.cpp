// frame_bench.cpp: the cost of one DrawBoardFrame of each kind and of one PaintFullBoard on the
// real surfaces, each also given as a ratio to the floor: memcpy of one 240 x 270 frame of
// 32-bit pixels. Targets: an incremental frame within 2x the floor, a full repaint within 4x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/game_state.h"
#include "screen_fixture.h"
#include "shell/shell_state.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kFrameBytes = 240 * 270 * sizeof(std::uint32_t);

// The floor in nanoseconds: the best of several runs of many copies, so that a noisy moment
// does not make every ratio look better than it is.
double MemcpyFloorNs() {
    static double floor = [] {
        std::vector<std::uint32_t> from(240 * 270, 0x123456), to(240 * 270);
        double best = 1e18;
        for (int run = 0; run < 20; run++) {
            auto start = Clock::now();
            for (int i = 0; i < 2000; i++) {
                std::memcpy(to.data(), from.data(), kFrameBytes);
                benchmark::DoNotOptimize(to.data());
                benchmark::ClobberMemory();
            }
            double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            best = std::min(best, ns / 2000);
        }
        return best;
    }();
    return floor;
}

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(240 * 270, 0x123456), to(240 * 270);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_MemcpyFrame);

// One screen for the whole binary, with a board and a first full picture on it.
struct Screen {
    Screen() {
        vantrel::testing::OpenGameScreen();
        signed char board[64];
        vantrel::testing::PatternBoard(board);
        const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
        vantrel::testing::SetQuietState(board, next);
        GameState.score = 123456;
        surface = GetDC(ShellState.mainWindow);
        PaintFullBoard(surface);
    }
    HDC surface = nullptr;
};
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void Quiet() {
    signed char board[64];
    vantrel::testing::PatternBoard(board);
    const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
    vantrel::testing::SetQuietState(board, next);
    GameState.score = 123456;
}

template <typename Draw> void Measure(benchmark::State& state, Draw draw) {
    HDC surface = TheScreen().surface;
    double floor = MemcpyFloorNs();
    auto start = Clock::now();
    for (auto _ : state) {
        draw(surface);
    }
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.counters["x_memcpy"] = ns / static_cast<double>(state.iterations()) / floor;
}

// The present alone, the copy every frame ends with: the client area is 240 x 296, so this is a
// little above the floor by itself and sets how much room the other copies of a frame have.
void BM_PresentOnly(benchmark::State& state) {
    Quiet();
    Measure(state, [](HDC surface) {
        BitBlt(surface, 0, 0, 240, 296, ShellState.backBufferSurface, 0, 0, SRCCOPY);
    });
}
BENCHMARK(BM_PresentOnly);

void BM_SelectionFrame(benchmark::State& state) {
    Quiet();
    GameState.firstCell = 27;
    Measure(state, DrawBoardFrame);
}
BENCHMARK(BM_SelectionFrame);

void BM_SwapFrame(benchmark::State& state) {
    Quiet();
    GameState.firstCell = 27;
    GameState.secondCell = 28;
    GameState.swapOffset = 15;
    Measure(state, DrawBoardFrame);
}
BENCHMARK(BM_SwapFrame);

// A row run of three vanishing.
void BM_VanishFrame(benchmark::State& state) {
    Quiet();
    GameState.MatchMarks[34] = GameState.MatchMarks[35] = GameState.MatchMarks[36] = 1;
    GameState.vanishPhase = 2;
    Measure(state, DrawBoardFrame);
}
BENCHMARK(BM_VanishFrame);

// The fall after a row run of three in row 4: three columns, four gems falling in each.
void BM_FallFrame(benchmark::State& state) {
    Quiet();
    GameState.Board[34] = GameState.Board[35] = GameState.Board[36] = 0;
    GameState.fallOffset = 11;
    Measure(state, DrawBoardFrame);
}
BENCHMARK(BM_FallFrame);

// The worst fall: a whole row empty at the bottom, so 56 gems fall and 8 enter.
void BM_FallFrameWholeBoard(benchmark::State& state) {
    Quiet();
    for (int cell = 56; cell < 64; cell++) {
        GameState.Board[cell] = 0;
    }
    GameState.fallOffset = 11;
    Measure(state, DrawBoardFrame);
}
BENCHMARK(BM_FallFrameWholeBoard);

void BM_FullRepaint(benchmark::State& state) {
    Quiet();
    Measure(state, PaintFullBoard);
}
BENCHMARK(BM_FullRepaint);

// The hooks as the rules call them: the window surface taken and given back around each frame.
void BM_ShowFrameSwap(benchmark::State& state) {
    Quiet();
    GameState.firstCell = 27;
    GameState.secondCell = 28;
    GameState.swapOffset = 15;
    Measure(state, [](HDC) { ShowFrame(); });
}
BENCHMARK(BM_ShowFrameSwap);

void BM_ShowFullFrame(benchmark::State& state) {
    Quiet();
    Measure(state, [](HDC) { ShowFullFrame(); });
}
BENCHMARK(BM_ShowFullFrame);

} // namespace
