// whole_move_test.cpp: whole moves played through the pen handlers with the real rules and the
// real painters on a real main window. Every frame the hooks present is checked against the
// picture composed from the state of that frame, and the moves' frame counts and final pictures
// are those of the typical moves: a row run of three with no cascade, and a swap back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/frame_painter.h"
#include "display/full_repaint.h"
#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "input/pen_input.h"
#include "screen_fixture.h"
#include "game/shell_state.h"
#include "vantrel/crt.h"

namespace vantrel::testing {
namespace {

int X(int cell) {
    return 30 * (cell % 8);
}
int Y(int cell) {
    return 30 * (cell / 8);
}

void PutGem(Picture& picture, int kind, int x, int y) {
    picture.Copy(GemSquare(kind), 0, 0, 30, 30, x, y);
}

// The whole picture of the current state, by the rules of the full repaint, labels aside.
Picture Composed(int width, int height) {
    Picture picture(width, height);
    const GameStateRecord& s = GameState;
    if (s.fallOffset != NO_ANIMATION) {
        for (int column = 0; column < 8; column++) {
            int lowestEmpty = -1;
            for (int row = 0; row < 8; row++) {
                if (s.Board[row * 8 + column] == 0) {
                    lowestEmpty = row;
                }
            }
            for (int row = 7; row >= 0; row--) {
                int cell = row * 8 + column;
                if (s.Board[cell] != 0) {
                    PutGem(picture, s.Board[cell], X(cell),
                           Y(cell) + (row < lowestEmpty ? s.fallOffset : 0));
                }
            }
            if (lowestEmpty >= 0) {
                picture.Copy(GemSquare(s.NextTiles[column]), 0, 30 - s.fallOffset, 30, s.fallOffset,
                             30 * column, 0);
            }
        }
    } else {
        for (int column = 0; column < 8; column++) {
            for (int row = 0; row < 8; row++) {
                int cell = row * 8 + column;
                int d = std::abs(s.firstCell - s.secondCell);
                int shift = s.swapOffset == NO_ANIMATION || d == 0 ? 0
                            : cell == s.firstCell                  ? s.swapOffset
                            : cell == s.secondCell                 ? -s.swapOffset
                                                                   : 0;
                if (s.swapOffset == NO_ANIMATION && s.vanishPhase != NO_ANIMATION &&
                    s.MatchMarks[cell] != 0) {
                    int cut = 3 * s.vanishPhase;
                    picture.Copy(GemSquare(s.Board[cell]), cut, cut, 30 - 2 * cut, 30 - 2 * cut,
                                 X(cell) + cut, Y(cell) + cut);
                } else {
                    PutGem(picture, s.Board[cell], X(cell) + (d == 1 ? shift : 0),
                           Y(cell) + (d == 1 ? 0 : shift));
                }
            }
        }
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", s.score);
    for (int i = 0; i < 6; i++) {
        picture.Copy(DigitSquare(digits[i] - '0'), 0, 0, 30, 30, 30 + 30 * i, 240);
    }
    return picture;
}

struct Frame {
    char kind; // 'S' selection, 's' swap, 'v' vanish, 'f' fall, 'F' full repaint
    int value;
    bool operator==(const Frame&) const = default;
};
std::vector<Frame> frames;
std::vector<std::string> mismatches;
Picture labels; // the status row's labels as the last full repaint drew them

// Each frame is drawn by the real painter, then checked: the back buffer against the picture of
// its state (the selection frame against the inverted cell), the labels left as they were.
void CheckFrame(char kind, int value) {
    frames.push_back({kind, value});
    Picture after = BackBuffer();
    Picture expected = Composed(after.width, after.height);
    expected.Copy(labels, 0, 240, 30, 30, 0, 240);
    if (kind == 'S') {
        for (int y = 0; y < 30; y++) {
            for (int x = 0; x < 30; x++) {
                std::uint32_t& p =
                    expected.At(X(GameState.firstCell) + x, Y(GameState.firstCell) + y);
                p = ~p & 0x00FFFFFF;
            }
        }
    }
    std::string difference = Difference(expected, after);
    if (!difference.empty()) {
        std::string line(1, kind); // appended, as GCC 12 misreads the chained `+` (-Wrestrict)
        line += std::to_string(value);
        line += ": ";
        line += difference;
        mismatches.push_back(line);
    }
}

void CheckedShowFrame() {
    ShowFrame();
    const GameStateRecord& s = GameState;
    if (s.fallOffset != NO_ANIMATION) {
        CheckFrame('f', s.fallOffset);
    } else if (s.swapOffset != NO_ANIMATION) {
        CheckFrame('s', s.swapOffset);
    } else if (s.vanishPhase != NO_ANIMATION) {
        CheckFrame('v', s.vanishPhase);
    } else {
        CheckFrame('S', s.firstCell);
    }
}

void CheckedShowFullFrame() {
    ShowFullFrame();
    CheckFrame('F', 0);
}

int fixedDraw = 0;
int FixedRandom() {
    return fixedDraw++;
}

class WholeMoveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { OpenGameScreen(); }
    static void TearDownTestSuite() { CloseGameScreen(); }

    void SetUp() override {
        savedHooks = frameHooks;
        frameHooks.ShowFrame = CheckedShowFrame;
        frameHooks.ShowFullFrame = CheckedShowFullFrame;
        frames.clear();
        mismatches.clear();
        fixedDraw = 0;
        SetRandomSource(FixedRandom);
    }
    void TearDown() override {
        frameHooks = savedHooks;
        SetRandomSource(nullptr);
    }

    // The game as the loop leaves it between moves: the whole picture on the window.
    void StartWith(const signed char board[64], const signed char next[8]) {
        SetQuietState(board, next);
        InvalidateRect(ShellState.mainWindow, nullptr, FALSE);
        UpdateWindow(ShellState.mainWindow);
        labels = BackBuffer();
        ResetWindowCounts();
    }

    // The repaint the handlers asked for, drawn as the main window draws it.
    void FinishMove() {
        UpdateWindow(ShellState.mainWindow);
        EXPECT_EQ(Counts().paints, 1);
    }

    std::vector<Frame> Expected(std::initializer_list<std::pair<char, std::vector<int>>> runs) {
        std::vector<Frame> list;
        for (const auto& [kind, values] : runs) {
            for (int value : values) {
                list.push_back({kind, value});
            }
        }
        return list;
    }

    FrameHooks savedHooks;
};

std::vector<int> SwapOffsets() {
    std::vector<int> offsets;
    for (int s = 3; s <= 30; s += 3) {
        offsets.push_back(s);
    }
    return offsets;
}

// Row 4 reads 2 3 1 1 6 1 1 2: dragging the 1 of column 5 onto column 4 makes the run 1 1 1 in
// columns 2 to 4 and nothing else, and the refill makes no run either.
TEST_F(WholeMoveTest, RowRunOfThreeByDragScoresFallsOncePassAndRepaints) {
    signed char board[64];
    PatternBoard(board);
    board[34] = 1;
    board[35] = 1;
    board[37] = 1;
    const signed char next[8] = {5, 5, 6, 7, 2, 3, 4, 5};
    StartWith(board, next);

    HandlePenDown(30 * 5 + 15, 30 * 4 + 15); // cell 37
    HandlePenMove(30 * 4 + 20, 30 * 4 + 15); // inside cell 36
    HandlePenUp();
    FinishMove();

    EXPECT_EQ(frames, Expected({{'S', {37}},
                                {'s', SwapOffsets()},
                                {'v', {1, 2, 3, 4, 5}},
                                {'f', {0, 5, 11, 18, 26}},
                                {'F', {0}}}));
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    EXPECT_EQ(GameState.score, 30);
    EXPECT_EQ(GameState.chain, 2);

    // Columns 2 to 4 dropped by one above row 4 and took their waiting gems; each drew anew.
    const signed char after[64] = {
        1, 2, 6, 7, 2, 6, 7, 1, //
        3, 4, 3, 4, 5, 1, 2, 3, //
        5, 6, 5, 6, 7, 3, 4, 5, //
        7, 1, 7, 1, 2, 5, 6, 7, //
        2, 3, 2, 3, 4, 6, 1, 2, //
        4, 5, 6, 7, 1, 2, 3, 4, //
        6, 7, 1, 2, 3, 4, 5, 6, //
        1, 2, 3, 4, 5, 6, 7, 1, //
    };
    EXPECT_EQ(std::memcmp(GameState.Board, after, 64), 0);
    const signed char nextAfter[8] = {5, 5, 1, 2, 3, 3, 4, 5};
    EXPECT_EQ(std::memcmp(GameState.NextTiles, nextAfter, 8), 0);

    Picture final = BackBuffer();
    Picture expected = Composed(final.width, final.height);
    expected.Copy(labels, 0, 240, 30, 30, 0, 240);
    EXPECT_EQ(Difference(expected, final), "");
}

TEST_F(WholeMoveTest, SwapThatMakesNothingSlidesBackAndLeavesTheBoardAsItWas) {
    signed char board[64];
    PatternBoard(board);
    const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
    StartWith(board, next);
    Picture start = BackBuffer();

    HandlePenDown(30 * 3 + 15, 30 * 3 + 15); // cell 27
    HandlePenUp();
    HandlePenDown(30 * 3 + 15, 30 * 4 + 15); // cell 35, below it
    HandlePenUp();
    FinishMove();

    std::vector<int> twice = SwapOffsets();
    for (int s : SwapOffsets()) {
        twice.push_back(s);
    }
    EXPECT_EQ(frames, Expected({{'S', {27}}, {'s', twice}}));
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    EXPECT_EQ(std::memcmp(GameState.Board, board, 64), 0);
    EXPECT_EQ(GameState.score, 0);
    EXPECT_EQ(GameState.chain, 2);
    EXPECT_EQ(Difference(start, BackBuffer()), "");
}

} // namespace
} // namespace vantrel::testing
