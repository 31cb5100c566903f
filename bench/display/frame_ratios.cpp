// frame_ratios.cpp: what one frame of each kind costs as the rules show it (the window surface
// taken, the frame painted and presented, the surface given back and the screen composed), as a
// ratio to floors timed in the same rounds: memcpy of one 240 x 270 frame of 32-bit pixels, and
// for the full repaint also its own sequence of work written straight (one fill, 64 squares, one
// copy out). Every timed frame differs from the one before it (the two states of each figure
// take turns), so nothing is measured that a real frame would not have to do.
//   display_frame_ratios [ROUNDS [BATCH [ONLY]]]   default 31 rounds of 200 frames; ONLY keeps
//   the floors and the figures whose names contain it (for a profile of one figure)
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/game_state.h"
#include "rounds.h"
#include "screen_fixture.h"
#include "game/shell_state.h"

namespace {

constexpr int kWidth = 240;
constexpr int kFrameRows = 270;
constexpr int kClientRows = 296;
const signed char kNext[8] = {1, 2, 3, 4, 5, 6, 7, 1};

// The quiet board of the pattern, shifted by `turn` kinds, so two turns differ in every cell.
void Quiet(int turn) {
    signed char board[64];
    vantrel::testing::PatternBoard(board);
    for (signed char& kind : board) {
        kind = static_cast<signed char>((kind - 1 + turn) % 7 + 1);
    }
    vantrel::testing::SetQuietState(board, kNext);
    GameState.score = 123456;
}

int Turn() {
    static int turn = 0;
    turn ^= 1;
    return turn;
}

struct Straight {
    std::vector<std::uint32_t> strip = std::vector<std::uint32_t>(300 * 60, 0x336699);
    std::vector<std::uint32_t> back = std::vector<std::uint32_t>(kWidth * kClientRows);
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kWidth * kClientRows);
    std::vector<std::uint32_t> from = std::vector<std::uint32_t>(kWidth * kFrameRows, 0x123456);
    std::vector<std::uint32_t> to = std::vector<std::uint32_t>(kWidth * kFrameRows);
};

Straight& Buffers() {
    static Straight s;
    return s;
}

void MemcpyFrame() {
    Straight& s = Buffers();
    std::memcpy(s.to.data(), s.from.data(), s.to.size() * sizeof(std::uint32_t));
    asm volatile("" : : "r"(s.to.data()) : "memory");
}

// The full repaint's work with nothing in between: fill, 64 gem squares, one copy out.
void SquaresStraight() {
    Straight& s = Buffers();
    std::fill_n(s.back.begin(), kWidth, 0xFFFFFFu); // one row, then copies of it
    for (int r = 1; r < kClientRows; ++r) {
        std::memcpy(&s.back[static_cast<std::size_t>(r) * kWidth], s.back.data(), kWidth * 4);
    }
    for (int cell = 0; cell < 64; ++cell) {
        const int left = (cell % 8) * 30;
        const int top = (cell / 8) * 30;
        const int from = (cell % 7) * 30;
        for (int r = 0; r < 30; ++r) {
            std::memcpy(&s.back[static_cast<std::size_t>(top + r) * kWidth + left],
                        &s.strip[static_cast<std::size_t>(r) * 300 + from], 30 * 4);
        }
    }
    std::memcpy(s.out.data(), s.back.data(), s.out.size() * sizeof(std::uint32_t));
    asm volatile("" : : "r"(s.out.data()) : "memory");
}

void Selection() {
    const int turn = Turn();
    Quiet(0);
    GameState.Board[27] = static_cast<signed char>(turn + 1);
    GameState.firstCell = 27;
    ShowFrame();
}

void Swap() {
    Quiet(0);
    GameState.firstCell = 27;
    GameState.secondCell = 28;
    GameState.swapOffset = 14 + Turn();
    ShowFrame();
}

void Vanish() {
    Quiet(0);
    GameState.MatchMarks[34] = GameState.MatchMarks[35] = GameState.MatchMarks[36] = 1;
    GameState.vanishPhase = 2 + Turn();
    ShowFrame();
}

// A row run of three in row 4 gone: three columns, four gems falling in each.
void FallThree() {
    Quiet(0);
    GameState.Board[34] = GameState.Board[35] = GameState.Board[36] = 0;
    GameState.fallOffset = 11 + Turn();
    ShowFrame();
}

// The worst fall: the bottom row empty, so 56 gems fall and 8 enter.
void FallWhole() {
    Quiet(0);
    for (int cell = 56; cell < 64; cell++) {
        GameState.Board[cell] = 0;
    }
    GameState.fallOffset = 11 + Turn();
    ShowFrame();
}

// Every cell differs from the last repaint's, and so does the score.
void FullRepaint() {
    const int turn = Turn();
    Quiet(turn);
    GameState.score = 123456 + turn;
    ShowFullFrame();
}

// The painter alone, without the window system's part, for the share of composition.
void SwapPainterOnly() {
    static HDC surface = GetDC(ShellState.mainWindow);
    Quiet(0);
    GameState.firstCell = 27;
    GameState.secondCell = 28;
    GameState.swapOffset = 14 + Turn();
    DrawBoardFrame(surface);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int batch = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    vantrel::testing::OpenGameScreen();
    Quiet(0);
    ShowFullFrame();
    using vantrel::bench::Figure;
    std::vector<Figure> figures = {
        {"memcpy_frame", MemcpyFrame, ""},
        {"squares_straight", SquaresStraight, ""},
        {"selection", Selection, "memcpy_frame"},
        {"swap", Swap, "memcpy_frame"},
        {"vanish", Vanish, "memcpy_frame"},
        {"fall_three_columns", FallThree, "memcpy_frame"},
        {"fall_whole_board", FallWhole, "memcpy_frame"},
        {"full_repaint", FullRepaint, "memcpy_frame"},
        {"full_repaint_vs_squares", FullRepaint, "squares_straight"},
        {"squares_straight_vs_memcpy", SquaresStraight, "memcpy_frame"},
        {"swap_painter_only", SwapPainterOnly, "memcpy_frame"},
    };
    if (argc > 3) {
        const std::string only = argv[3];
        std::erase_if(figures, [&](const Figure& f) {
            return !f.floor.empty() && f.name.find(only) == std::string::npos;
        });
    }
    vantrel::bench::Print(vantrel::bench::RunRounds(figures, rounds, batch), rounds);
    return 0;
}
