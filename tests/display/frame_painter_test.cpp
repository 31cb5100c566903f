// frame_painter_test.cpp: DrawBoardFrame over the real surfaces and the real tile strip. Each
// case starts from a back buffer full of noise, composes the frame it expects from the strip's
// squares on top of that noise, and compares the whole back buffer, so anything a frame touches
// that it should have left as it was shows up as well.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/frame_painter.h"
#include "display/layout.h"
#include "game/game_state.h"
#include "game/moves.h"
#include "picture.h"
#include "screen_fixture.h"
#include "game/shell_state.h"
#include "vantrel/gdi.h"

namespace vantrel::testing {
namespace {

int X(int cell) {
    return 30 * (cell % 8);
}
int Y(int cell) {
    return 30 * (cell / 8);
}

// The six digits of a score written out by hand in each case, drawn from the strip's row 1.
void PutDigits(Picture& picture, const char* digits) {
    for (int i = 0; i < 6; i++) {
        picture.Copy(DigitSquare(digits[i] - '0'), 0, 0, 30, 30, 30 + 30 * i, 240);
    }
}

void PutSquare(Picture& picture, const Picture& square, int x, int y) {
    picture.Copy(square, 0, 0, square.width, square.height, x, y);
}

class FramePainterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { OpenGameScreen(); }
    static void TearDownTestSuite() { CloseGameScreen(); }

    void SetUp() override {
        signed char board[64];
        PatternBoard(board);
        const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
        SetQuietState(board, next);
        RECT client = ClientRect();
        ASSERT_GE(client.right, 240);
        ASSERT_GE(client.bottom, 270);
        Picture buffer = BackBuffer();
        ASSERT_EQ(buffer.width, client.right);
        ASSERT_EQ(buffer.height, client.bottom);
        before = Noise(buffer.width, buffer.height, seed++);
        LoadBackBuffer(before);
        ASSERT_EQ(Difference(before, BackBuffer()), "");
    }

    // The frame as the game draws it: through the hook, on the main window's own surface,
    // where the whole client area shows what the back buffer holds.
    std::string DrawAndCompare(const Picture& expected) {
        ShowFrame();
        Picture buffer = BackBuffer();
        EXPECT_EQ(Difference(buffer, ClientOnScreen()), "") << "presented";
        return Difference(expected, buffer);
    }

    Picture before;
    static inline std::uint32_t seed = 1;
};

TEST_F(FramePainterTest, TheWhiteSquareIsPlainWhite) {
    EXPECT_EQ(Difference(Picture(30, 30, kWhite), GemSquare(0)), "");
}

struct SelectionCase {
    int firstCell;
    int secondCell; // never looked at by a selection frame
};

class SelectionFrameTest : public FramePainterTest,
                           public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionFrameTest, InvertsExactlyTheSelectedCell) {
    const SelectionCase& c = GetParam();
    GameState.firstCell = c.firstCell;
    GameState.secondCell = c.secondCell;
    Picture expected = before;
    if (c.firstCell != NO_CELL) {
        Picture inverted = GemSquare(GameState.Board[c.firstCell]);
        for (auto& p : inverted.pixels) {
            p = ~p & 0x00FFFFFF;
        }
        PutSquare(expected, inverted, X(c.firstCell), Y(c.firstCell));
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cells, SelectionFrameTest,
                         ::testing::Values(SelectionCase{0, NO_CELL}, SelectionCase{7, 8},
                                           SelectionCase{27, 28}, SelectionCase{56, 0},
                                           SelectionCase{63, NO_CELL}, SelectionCase{NO_CELL, 12}));

struct SwapCase {
    const char* name;
    int firstCell;
    int secondCell;
    int dx, dy;              // the direction in which the gem of firstCell moves
    bool secondVisitedLater; // for a pair in one row or column the second covers the first
};

class SwapFrameTest : public FramePainterTest,
                      public ::testing::WithParamInterface<std::tuple<SwapCase, int>> {};

TEST_P(SwapFrameTest, ClearsBothCellsAndSlidesTheGemsTowardsEachOther) {
    const SwapCase& c = std::get<0>(GetParam());
    int s = std::get<1>(GetParam());
    GameState.firstCell = c.firstCell;
    GameState.secondCell = c.secondCell;
    GameState.swapOffset = s;
    Picture first = GemSquare(GameState.Board[c.firstCell]);
    Picture second = GemSquare(GameState.Board[c.secondCell]);
    Picture expected = before;
    PutSquare(expected, GemSquare(0), X(c.firstCell), Y(c.firstCell));
    PutSquare(expected, GemSquare(0), X(c.secondCell), Y(c.secondCell));
    if (c.secondVisitedLater) {
        PutSquare(expected, first, X(c.firstCell) + c.dx * s, Y(c.firstCell) + c.dy * s);
        PutSquare(expected, second, X(c.secondCell) - c.dx * s, Y(c.secondCell) - c.dy * s);
    } else {
        PutSquare(expected, second, X(c.secondCell) - c.dx * s, Y(c.secondCell) - c.dy * s);
        PutSquare(expected, first, X(c.firstCell) + c.dx * s, Y(c.firstCell) + c.dy * s);
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

const SwapCase kSwapPairs[] = {
    {"Horizontal", 27, 28, 1, 0, true},
    {"Vertical", 20, 28, 0, 1, true},
    {"VerticalOnTheBottomRow", 52, 60, 0, 1, true},
    // The end of one row and the start of the next: drawn as a horizontal pair, both gems
    // sliding off the board and clipped; cell 8 lies in an earlier column, so it goes first.
    {"EndOfRowAndStartOfNext", 7, 8, 1, 0, false},
};

INSTANTIATE_TEST_SUITE_P(EveryOffset, SwapFrameTest,
                         ::testing::Combine(::testing::ValuesIn(kSwapPairs),
                                            ::testing::Range(3, 31, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<SwapCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

struct OddSwapCase {
    const char* name;
    int firstCell;
    int secondCell;
};

class OddSwapFrameTest : public FramePainterTest,
                         public ::testing::WithParamInterface<OddSwapCase> {};

// Without both cells nothing is cleared first; with one cell named twice nothing moves at all.
TEST_P(OddSwapFrameTest, ClearsOnlyWhenBothCellsAreNamed) {
    const OddSwapCase& c = GetParam();
    GameState.firstCell = c.firstCell;
    GameState.secondCell = c.secondCell;
    GameState.swapOffset = 12;
    Picture expected = before;
    int d = c.firstCell > c.secondCell ? c.firstCell - c.secondCell : c.secondCell - c.firstCell;
    if (c.firstCell == c.secondCell) {
        PutSquare(expected, GemSquare(0), X(c.firstCell), Y(c.firstCell));
    } else if (c.firstCell == NO_CELL) {
        int dx = d == 1 ? 12 : 0, dy = d == 1 ? 0 : 12;
        PutSquare(expected, GemSquare(GameState.Board[c.secondCell]), X(c.secondCell) - dx,
                  Y(c.secondCell) - dy);
    } else {
        int dx = d == 1 ? 12 : 0, dy = d == 1 ? 0 : 12;
        PutSquare(expected, GemSquare(GameState.Board[c.firstCell]), X(c.firstCell) + dx,
                  Y(c.firstCell) + dy);
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, OddSwapFrameTest,
                         ::testing::Values(OddSwapCase{"NoFirst", NO_CELL, 0},
                                           OddSwapCase{"NoFirstFarSecond", NO_CELL, 30},
                                           OddSwapCase{"NoSecond", 30, NO_CELL},
                                           OddSwapCase{"SameCell", 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

class VanishFrameTest : public FramePainterTest, public ::testing::WithParamInterface<int> {};

const int kMarked[] = {0, 25, 26, 27, 35, 43, 63};

TEST_P(VanishFrameTest, ShowsACentredWindowOntoEachMarkedGemOnWhite) {
    int v = GetParam();
    for (int cell : kMarked) {
        GameState.MatchMarks[cell] = 1;
    }
    GameState.MatchMarks[43] = 2; // a cell on two runs counts like any marked cell
    GameState.vanishPhase = v;
    GameState.firstCell = 26; // still names the swapped pair; never drawn inverted here
    GameState.secondCell = 27;
    Picture expected = before;
    int cut = 3 * v, side = 30 - 6 * v;
    for (int cell : kMarked) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        Picture gem = GemSquare(GameState.Board[cell]);
        expected.Copy(gem, cut, cut, side, side, X(cell) + cut, Y(cell) + cut);
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
    if (v == 5) {
        Picture after = BackBuffer();
        for (int cell : kMarked) {
            EXPECT_EQ(Difference(Picture(30, 30),
                                 after.Part(X(cell), Y(cell), X(cell) + 30, Y(cell) + 30)),
                      "")
                << "cell " << cell;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, VanishFrameTest, ::testing::Range(0, 6));

// Empty cells, and for each column the gems that fall (every gem above its lowest empty cell),
// bottom-up, as worked out by hand: column 0 empty at row 7, column 2 at rows 4 and 5, column 5
// only at the top, column 6 at rows 2 and 6; columns 1, 3, 4 and 7 are full.
const int kEmptied[] = {56, 34, 42, 5, 22, 54};
const int kFalling[] = {48, 40, 32, 24, 16, 8, 0, 26, 18, 10, 2, 46, 38, 30, 14, 6};
const int kEnteringColumns[] = {0, 2, 5, 6};

class FallFrameTest : public FramePainterTest, public ::testing::WithParamInterface<int> {};

TEST_P(FallFrameTest, DropsTheGemsAboveAGapAndLetsTheNextOnesIn) {
    int f = GetParam();
    for (int cell : kEmptied) {
        GameState.Board[cell] = 0;
    }
    GameState.fallOffset = f;
    GameState.firstCell = 27; // the swapped pair is still named during the first pass
    GameState.secondCell = 28;
    Picture expected = before;
    for (int cell : kFalling) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + f);
    }
    for (int column : kEnteringColumns) {
        expected.Copy(GemSquare(GameState.NextTiles[column]), 0, 30 - f, 30, f, 30 * column, 0);
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Offsets, FallFrameTest, ::testing::Values(0, 1, 5, 11, 18, 26, 29));

// A bottom-up visit matters: drawn top-down, each cleared cell would wipe the lower part of the
// gem above it. Two falling gems in a row make that visible at any offset but 0.
TEST_F(FramePainterTest, FallingGemsAreVisitedFromTheBottomUp) {
    GameState.Board[63] = 0;
    GameState.fallOffset = 20;
    Picture expected = before;
    for (int cell = 55; cell >= 7; cell -= 8) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + 20);
    }
    expected.Copy(GemSquare(GameState.NextTiles[7]), 0, 10, 30, 20, 210, 0);
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

// A gem that has stopped falling is not drawn again: between two passes it keeps the picture of
// the last frame that drew it, 30 - f pixels above its cell, until the next full repaint.
TEST_F(FramePainterTest, GemsThatStoppedFallingKeepTheirLastPicture) {
    GameState.Board[42] = 0; // column 2: one gap, full after one pass
    GameState.Board[53] = 0; // column 5: two gaps, still falling in the second pass
    GameState.Board[61] = 0;
    GameState.fallOffset = 26;
    Picture expected = before;
    for (int cell = 34; cell >= 2; cell -= 8) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + 26);
    }
    expected.Copy(GemSquare(GameState.NextTiles[2]), 0, 4, 30, 26, 60, 0);
    for (int cell = 45; cell >= 5; cell -= 8) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + 26);
    }
    expected.Copy(GemSquare(GameState.NextTiles[5]), 0, 4, 30, 26, 150, 0);
    PutDigits(expected, "000000");
    ASSERT_EQ(DrawAndCompare(expected), "");

    ApplyGravityPass();
    ASSERT_EQ(GameState.Board[61], 0); // column 5 still has its lowest gap
    GameState.fallOffset = 0;
    for (int cell = 53; cell >= 5; cell -= 8) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell));
    }
    EXPECT_EQ(DrawAndCompare(expected), "");
}

// Which kind of frame wins when several animation fields are set: fall, then swap, then vanish.
struct PrecedenceCase {
    const char* name;
    int fallOffset, swapOffset, vanishPhase;
    char drawn; // 'f' fall, 's' swap, 'v' vanish
};

class PrecedenceTest : public FramePainterTest,
                       public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(PrecedenceTest, TheFirstFieldInOrderDecides) {
    const PrecedenceCase& c = GetParam();
    GameState.Board[60] = 0; // a gap under cells 52, 44, ... 4
    GameState.MatchMarks[10] = 1;
    GameState.firstCell = 17;
    GameState.secondCell = 18;
    GameState.fallOffset = c.fallOffset;
    GameState.swapOffset = c.swapOffset;
    GameState.vanishPhase = c.vanishPhase;
    Picture expected = before;
    if (c.drawn == 'f') {
        for (int cell = 52; cell >= 4; cell -= 8) {
            PutSquare(expected, GemSquare(0), X(cell), Y(cell));
            PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + c.fallOffset);
        }
        expected.Copy(GemSquare(GameState.NextTiles[4]), 0, 30 - c.fallOffset, 30, c.fallOffset,
                      120, 0);
    } else if (c.drawn == 's') {
        PutSquare(expected, GemSquare(0), X(17), Y(17));
        PutSquare(expected, GemSquare(0), X(18), Y(18));
        PutSquare(expected, GemSquare(GameState.Board[17]), X(17) + c.swapOffset, Y(17));
        PutSquare(expected, GemSquare(GameState.Board[18]), X(18) - c.swapOffset, Y(18));
    } else {
        PutSquare(expected, GemSquare(0), X(10), Y(10));
        int cut = 3 * c.vanishPhase, side = 30 - 6 * c.vanishPhase;
        expected.Copy(GemSquare(GameState.Board[10]), cut, cut, side, side, X(10) + cut,
                      Y(10) + cut);
    }
    PutDigits(expected, "000000");
    EXPECT_EQ(DrawAndCompare(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PrecedenceTest,
                         ::testing::Values(PrecedenceCase{"FallOverSwap", 7, 9, -1, 'f'},
                                           PrecedenceCase{"FallOverVanish", 7, -1, 2, 'f'},
                                           PrecedenceCase{"FallOverBoth", 0, 9, 2, 'f'},
                                           PrecedenceCase{"SwapOverVanish", -1, 9, 2, 's'},
                                           PrecedenceCase{"VanishAlone", -1, -1, 2, 'v'}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScoreCase {
    int score;
    const char* digits;
};

class ScoreDigitsTest : public FramePainterTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreDigitsTest, EveryFrameDrawsAllSixDigits) {
    GameState.score = GetParam().score;
    Picture expected = before;
    PutDigits(expected, GetParam().digits);
    EXPECT_EQ(DrawAndCompare(expected), "");
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreDigitsTest,
                         ::testing::Values(ScoreCase{0, "000000"}, ScoreCase{1234, "001234"},
                                           ScoreCase{999999, "999999"}, ScoreCase{500070, "500070"},
                                           ScoreCase{98765, "098765"}));

// The present copies the client rectangle of the back buffer to (0, 0) of the given surface and
// nothing else; a surface larger than the client area keeps the rest as it was.
TEST_F(FramePainterTest, PresentCopiesTheClientAreaOnly) {
    RECT client = ClientRect();
    HDC target = CreateCompatibleDC(ShellState.backBufferSurface);
    HBITMAP bitmap =
        CreateCompatibleBitmap(ShellState.backBufferSurface, client.right + 17, client.bottom + 11);
    HGDIOBJ replaced = SelectObject(target, bitmap);
    Picture targetBefore = Noise(client.right + 17, client.bottom + 11, 99);
    for (int y = 0; y < targetBefore.height; y++) {
        for (int x = 0; x < targetBefore.width; x++) {
            std::uint32_t p = targetBefore.At(x, y);
            SetPixel(target, x, y, RGB(p >> 16, p >> 8, p));
        }
    }
    GameState.firstCell = 9;
    DrawBoardFrame(target);
    Picture expected = targetBefore;
    Picture buffer = BackBuffer();
    expected.Copy(buffer, 0, 0, client.right, client.bottom, 0, 0);
    EXPECT_EQ(Difference(expected, ReadSurface(target)), "");
    SelectObject(target, replaced);
    DeleteDC(target);
    DeleteObject(bitmap);
}

// Every kind of frame, drawn through the hook, leaves no drawing object behind and leaves the
// status row outside the digits, the labels included, as it was.
TEST_F(FramePainterTest, FramesMakeNoObjectsAndKeepTheStatusRowOutsideTheDigits) {
    std::size_t live = LiveGdiObjects();
    GameState.Board[59] = 0;
    GameState.MatchMarks[50] = 1;
    for (int kind = 0; kind < 4; kind++) {
        GameState.firstCell = 57;
        GameState.secondCell = 58;
        GameState.swapOffset = kind == 1 ? 30 : -1;
        GameState.vanishPhase = kind == 2 ? 1 : -1;
        GameState.fallOffset = kind == 3 ? 29 : -1;
        ShowFrame();
        Picture after = BackBuffer();
        EXPECT_EQ(DifferenceIn(before, after, 0, 240, 30, after.height), "") << "kind " << kind;
        EXPECT_EQ(DifferenceIn(before, after, 210, 240, after.width, after.height), "");
        EXPECT_EQ(DifferenceIn(before, after, 0, 270, after.width, after.height), "");
        EXPECT_EQ(LiveGdiObjects(), live);
    }
}

} // namespace
} // namespace vantrel::testing
