// frame_ratios.cpp: what one frame of each kind costs as the rules show it (the window surface
// taken, the frame painted and presented, the surface given back and the screen composed), in
// the program itself: AppMain runs over the program's resources on the memory host, and once its
// first picture is up and it waits for input the frames are timed there, with its own windows
// (checked first: the main window at rows 26 to 322 and the menu bar over rows 296 to 322, above
// it). Each is a ratio to floors timed in the same rounds: memcpy of one 240 x 270 frame of
// 32-bit pixels, and for the full repaint also its own sequence of work written straight (one
// fill, 64 squares, one copy out) and that work without its overdraw (the white written only
// below the board, where no square covers it); for the whole-board fall its work written
// straight (the gems that move, the entering rows and the digits, one copy out). Every timed frame
// differs from the one before it (the two states of each figure take turns), so nothing is measured
// that a real frame would not have to do.
//   display_frame_ratios [ROUNDS [BATCH [ONLY]]]   default 31 rounds of 200 frames; ONLY keeps
//   the floors and the figures whose names contain it (for a profile of one figure)
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>
#include <cstdio>

#include "app/run_scope.h"
#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/game_state.h"
#include "game/shell_state.h"
#include "hosts/native/native_parts.h"
#include "rounds.h"
#include "screen_fixture.h"
#include "shell/main_window.h"
#include "win/win_state.h"

#include <vantrel/host.h>
#include <vantrel/resources.h>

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

// The 64 gem squares of a full repaint written into the back buffer, then the client copied out.
void SquaresAndCopyOut(Straight& s) {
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

// The full repaint's work with nothing in between: fill, 64 gem squares, one copy out.
void SquaresStraight() {
    Straight& s = Buffers();
    std::fill_n(s.back.begin(), kWidth, 0xFFFFFFu); // one row, then copies of it
    for (int r = 1; r < kClientRows; ++r) {
        std::memcpy(&s.back[static_cast<std::size_t>(r) * kWidth], s.back.data(), kWidth * 4);
    }
    SquaresAndCopyOut(s);
}

// The same work without its overdraw: the white written only below the board, where no square
// covers it, then the 64 squares and the copy out.
void SquaresUncovered() {
    Straight& s = Buffers();
    std::fill_n(s.back.begin() + 240 * kWidth, kWidth, 0xFFFFFFu);
    for (int r = 241; r < kClientRows; ++r) {
        std::memcpy(&s.back[static_cast<std::size_t>(r) * kWidth], &s.back[240 * kWidth],
                    kWidth * 4);
    }
    SquaresAndCopyOut(s);
}

// The whole-board fall's work with nothing in between: 56 gems copied one row lower by the
// offset, 8 entering gems' lower rows, the six digits, and the board and the digits copied out.
void FallStraight() {
    Straight& s = Buffers();
    const int offset = 11 + Turn();
    auto square = [&](int left, int top, int rows, int from, int fromTop) {
        for (int r = 0; r < rows; ++r) {
            std::memcpy(&s.back[static_cast<std::size_t>(top + r) * kWidth + left],
                        &s.strip[static_cast<std::size_t>(fromTop + r) * 300 + from], 30 * 4);
        }
    };
    for (int column = 0; column < 8; ++column) {
        for (int row = 6; row >= 0; --row) {
            square(column * 30, row * 30 + offset, 30, ((column + row) % 7) * 30, 0);
        }
        square(column * 30, 0, offset, (column % 7) * 30, 30 - offset);
    }
    for (int digit = 0; digit < 6; ++digit) {
        square(30 + digit * 30, 240, 30, digit * 30, 30);
    }
    std::memcpy(s.out.data(), s.back.data(),
                static_cast<std::size_t>(kWidth) * kFrameRows * sizeof(std::uint32_t));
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

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The program's windows as AppMain left them: false, with what differs, when they are not.
bool ProgramArrangement() {
    RECT main{};
    RECT bar{};
    if (!GetWindowRect(ShellState.mainWindow, &main) || ShellState.menuBar == nullptr ||
        !GetWindowRect(ShellState.menuBar, &bar)) {
        std::fprintf(stderr, "display_frame_ratios: the program made no main window or menu bar\n");
        return false;
    }
    const auto& order = vantrel::win::Sys().zorder;
    auto at = [&](HWND w) {
        return std::find(order.begin(), order.end(), reinterpret_cast<std::uintptr_t>(w));
    };
    if (!Same(main, RECT{0, 26, 240, 322}) || !Same(bar, RECT{0, 296, 240, 322}) ||
        at(ShellState.menuBar) < at(ShellState.mainWindow) ||
        at(ShellState.menuBar) == order.end()) {
        std::fprintf(stderr,
                     "display_frame_ratios: not the program's arrangement: main window %ld,%ld "
                     "%ld,%ld, menu bar %ld,%ld %ld,%ld\n",
                     static_cast<long>(main.left), static_cast<long>(main.top),
                     static_cast<long>(main.right), static_cast<long>(main.bottom),
                     static_cast<long>(bar.left), static_cast<long>(bar.top),
                     static_cast<long>(bar.right), static_cast<long>(bar.bottom));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int batch = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const std::string only = argc > 3 ? argv[3] : "";
    bool measured = false;
    bool arranged = false;
    // The first time the program waits for input its first picture is up: the frames are timed
    // there, then it is told no input will come and AppMain ends.
    auto host = vantrel::MakeHeadlessHost([&](vantrel::HostEvent&) {
        if (measured) {
            return false;
        }
        measured = true;
        arranged = ProgramArrangement();
        if (!arranged) {
            return false;
        }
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
            {"squares_uncovered", SquaresUncovered, ""},
            {"fall_straight", FallStraight, ""},
            {"fall_whole_board_vs_straight", FallWhole, "fall_straight"},
            {"fall_straight_vs_memcpy", FallStraight, "memcpy_frame"},
            {"full_repaint_vs_uncovered", FullRepaint, "squares_uncovered"},
            {"squares_uncovered_vs_memcpy", SquaresUncovered, "memcpy_frame"},
        };
        if (!only.empty()) {
            std::erase_if(figures, [&](const Figure& f) {
                return !f.floor.empty() && f.name.find(only) == std::string::npos;
            });
        }
        std::printf("(in AppMain's own windows: main window 0,26 240,322 under the menu bar "
                    "0,296 240,322; drawn straight onto the screen: %s)\n",
                    vantrel::win::Sys().inPlace ==
                            reinterpret_cast<std::uintptr_t>(ShellState.mainWindow)
                        ? "yes"
                        : "no");
        vantrel::bench::Print(vantrel::bench::RunRounds(figures, rounds, batch), rounds);
        return false;
    });
    vantrel::RunSetup setup;
    setup.host = host.get();
    setup.glyphs = &vantrel::NativeGlyphs();
    setup.seed = 1;
    vantrel::RunScope scope(setup);
    AppMain(vantrel::ProgramModule(), nullptr, nullptr, SW_SHOW);
    return arranged ? 0 : 1;
}
