// full_repaint_test.cpp: PaintFullBoard over the real surfaces and the real tile strip. Each
// case starts from noise and expects the whole client area composed afresh: white, every cell as
// the animation fields say, the two labels in their boxes and the six digits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/full_repaint.h"
#include "display/layout.h"
#include "game/game_state.h"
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

void PutSquare(Picture& picture, const Picture& square, int x, int y) {
    picture.Copy(square, 0, 0, square.width, square.height, x, y);
}

void PutDigits(Picture& picture, const char* digits) {
    for (int i = 0; i < 6; i++) {
        PutSquare(picture, DigitSquare(digits[i] - '0'), 30 + 30 * i, 240);
    }
}

// A label drawn on its own on a white surface of the back buffer's size, as the reference for
// what the full repaint puts in the box.
Picture ReferenceLabel(const char16_t* text, int top, int bottom) {
    Picture buffer = BackBuffer();
    HDC scratch = CreateCompatibleDC(ShellState.backBufferSurface);
    HBITMAP bitmap =
        CreateCompatibleBitmap(ShellState.backBufferSurface, buffer.width, buffer.height);
    HGDIOBJ replaced = SelectObject(scratch, bitmap);
    RECT all = {0, 0, buffer.width, buffer.height};
    HBRUSH white = CreateSolidBrush(0x00FFFFFF);
    FillRect(scratch, &all, white);
    DeleteObject(white);
    RECT box = {0, top, 30, bottom};
    DrawTextW(scratch, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Picture picture = ReadSurface(scratch);
    SelectObject(scratch, replaced);
    DeleteDC(scratch);
    DeleteObject(bitmap);
    return picture;
}

bool HasInk(const Picture& picture, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            if (picture.At(x, y) != kWhite) {
                return true;
            }
        }
    }
    return false;
}

class FullRepaintTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { OpenGameScreen(); }
    static void TearDownTestSuite() { CloseGameScreen(); }

    void SetUp() override {
        signed char board[64];
        PatternBoard(board);
        const signed char next[8] = {7, 6, 5, 4, 3, 2, 1, 7};
        SetQuietState(board, next);
        Picture buffer = BackBuffer();
        LoadBackBuffer(Noise(buffer.width, buffer.height, seed++));
        white = Picture(buffer.width, buffer.height);
    }

    // The expected picture outside the label boxes, and the labels compared with reference text.
    void ExpectPicture(const Picture& expected, const char16_t* levelText) {
        Picture after = BackBuffer();
        EXPECT_EQ(Difference(after, ClientOnScreen()), "") << "presented";
        Picture outside = expected;
        outside.Copy(after, 0, 240, 30, 30, 0, 240);
        EXPECT_EQ(Difference(outside, after), "");
        Picture point = ReferenceLabel(u"Point", 240, 255);
        Picture level = ReferenceLabel(levelText, 255, 270);
        EXPECT_TRUE(HasInk(point, 0, 240, 30, 255));
        EXPECT_TRUE(HasInk(level, 0, 255, 30, 270));
        EXPECT_EQ(DifferenceIn(point, after, 0, 240, 30, 255), "") << "score label";
        EXPECT_EQ(DifferenceIn(level, after, 0, 255, 30, 270), "") << "level label";
    }

    // White, every cell's gem in place, the score.
    Picture PlainPicture(const char* digits) {
        Picture picture = white;
        for (int cell = 0; cell < 64; cell++) {
            PutSquare(picture, GemSquare(GameState.Board[cell]), X(cell), Y(cell));
        }
        PutDigits(picture, digits);
        return picture;
    }

    Picture white;
    static inline std::uint32_t seed = 100;
};

TEST_F(FullRepaintTest, QuietBoardShowsEveryGemPlainlyEvenTheSelectedOne) {
    GameState.firstCell = 19;
    ShowFullFrame();
    ExpectPicture(PlainPicture("000000"), u"LV1");
    EXPECT_EQ(GameState.firstCell, 19);
}

TEST_F(FullRepaintTest, EmptyCellsAreWhite) {
    GameState.Board[0] = 0;
    GameState.Board[36] = 0;
    ShowFullFrame();
    ExpectPicture(PlainPicture("000000"), u"LV1");
}

struct SwapCase {
    const char* name;
    int firstCell, secondCell, offset;
    int dx, dy;
};

class FullRepaintSwapTest : public FullRepaintTest,
                            public ::testing::WithParamInterface<SwapCase> {};

TEST_P(FullRepaintSwapTest, MovesTheTwoGemsAndDrawsTheRestInPlace) {
    const SwapCase& c = GetParam();
    GameState.firstCell = c.firstCell;
    GameState.secondCell = c.secondCell;
    GameState.swapOffset = c.offset;
    Picture expected = PlainPicture("000000");
    PutSquare(expected, GemSquare(0), X(c.firstCell), Y(c.firstCell));
    PutSquare(expected, GemSquare(0), X(c.secondCell), Y(c.secondCell));
    Picture first = GemSquare(GameState.Board[c.firstCell]);
    Picture second = GemSquare(GameState.Board[c.secondCell]);
    PutSquare(expected, first, X(c.firstCell) + c.dx * c.offset, Y(c.firstCell) + c.dy * c.offset);
    PutSquare(expected, second, X(c.secondCell) - c.dx * c.offset,
              Y(c.secondCell) - c.dy * c.offset);
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

INSTANTIATE_TEST_SUITE_P(Pairs, FullRepaintSwapTest,
                         ::testing::Values(SwapCase{"Horizontal", 27, 28, 15, 1, 0},
                                           SwapCase{"HorizontalNearlyDone", 27, 28, 27, 1, 0},
                                           SwapCase{"Vertical", 20, 28, 9, 0, 1},
                                           SwapCase{"EndOfRowAndStartOfNext", 7, 8, 12, 1, 0},
                                           SwapCase{"BottomRowVertical", 49, 57, 30, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullRepaintTest, SwapWithOneCellNamedTwiceDrawsEverythingInPlace) {
    GameState.firstCell = 12;
    GameState.secondCell = 12;
    GameState.swapOffset = 15;
    ShowFullFrame();
    ExpectPicture(PlainPicture("000000"), u"LV1");
}

TEST_F(FullRepaintTest, SwapWithNoFirstCellStillMovesTheSecond) {
    GameState.firstCell = NO_CELL;
    GameState.secondCell = 0; // 1 apart from -1: a horizontal pair, the gem slides off the left
    GameState.swapOffset = 6;
    Picture expected = PlainPicture("000000");
    PutSquare(expected, GemSquare(0), 0, 0);
    PutSquare(expected, GemSquare(GameState.Board[0]), -6, 0);
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

class FullRepaintVanishTest : public FullRepaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullRepaintVanishTest, MarkedCellsShowTheirCentredWindowOnWhite) {
    int v = GetParam();
    const int marked[] = {3, 11, 19, 40, 41, 42, 63};
    for (int cell : marked) {
        GameState.MatchMarks[cell] = 1;
    }
    GameState.vanishPhase = v;
    Picture expected = PlainPicture("000000");
    int cut = 3 * v, side = 30 - 6 * v;
    for (int cell : marked) {
        PutSquare(expected, GemSquare(0), X(cell), Y(cell));
        expected.Copy(GemSquare(GameState.Board[cell]), cut, cut, side, side, X(cell) + cut,
                      Y(cell) + cut);
    }
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

INSTANTIATE_TEST_SUITE_P(Phases, FullRepaintVanishTest, ::testing::Values(1, 3, 5));

class FullRepaintFallTest : public FullRepaintTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullRepaintFallTest, FallingGemsLowerTheOthersInPlaceAndTheEnteringGems) {
    int f = GetParam();
    // Column 1 empty at row 7 (all above fall), column 4 at rows 0 and 3 (rows 0 to 2 fall),
    // column 6 at row 0 only (nothing falls, a gem enters); the rest full.
    const int emptied[] = {57, 4, 28, 6};
    const int falling[] = {49, 41, 33, 25, 17, 9, 1, 20, 12};
    for (int cell : emptied) {
        GameState.Board[cell] = 0;
    }
    GameState.fallOffset = f;
    Picture expected = white;
    for (int cell = 0; cell < 64; cell++) {
        bool falls = false;
        for (int fallingCell : falling) {
            falls = falls || fallingCell == cell;
        }
        if (GameState.Board[cell] != 0 && !falls) {
            PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell));
        }
    }
    for (int cell : falling) { // bottom-up within each column
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + f);
    }
    for (int column : {1, 4, 6}) {
        expected.Copy(GemSquare(GameState.NextTiles[column]), 0, 30 - f, 30, f, 30 * column, 0);
    }
    PutDigits(expected, "000000");
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

INSTANTIATE_TEST_SUITE_P(Offsets, FullRepaintFallTest, ::testing::Values(0, 13, 29));

TEST_F(FullRepaintTest, FallHidesSwapAndVanish) {
    GameState.Board[63] = 0;
    GameState.fallOffset = 10;
    GameState.swapOffset = 15;
    GameState.vanishPhase = 3;
    GameState.MatchMarks[5] = 1;
    GameState.firstCell = 0;
    GameState.secondCell = 1;
    Picture expected = white;
    for (int cell = 0; cell < 63; cell++) {
        if (cell % 8 != 7) {
            PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell));
        }
    }
    for (int cell = 55; cell >= 7; cell -= 8) {
        PutSquare(expected, GemSquare(GameState.Board[cell]), X(cell), Y(cell) + 10);
    }
    expected.Copy(GemSquare(GameState.NextTiles[7]), 0, 20, 30, 10, 210, 0);
    PutDigits(expected, "000000");
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

TEST_F(FullRepaintTest, SwapHidesVanish) {
    GameState.swapOffset = 3;
    GameState.vanishPhase = 4;
    GameState.MatchMarks[44] = 1;
    GameState.firstCell = 44;
    GameState.secondCell = 45;
    Picture expected = PlainPicture("000000");
    PutSquare(expected, GemSquare(0), X(44), Y(44));
    PutSquare(expected, GemSquare(0), X(45), Y(45));
    PutSquare(expected, GemSquare(GameState.Board[44]), X(44) + 3, Y(44));
    PutSquare(expected, GemSquare(GameState.Board[45]), X(45) - 3, Y(45));
    ShowFullFrame();
    ExpectPicture(expected, u"LV1");
}

struct StatusCase {
    int level;
    int score;
    const char16_t* levelText;
    const char* digits;
};

class StatusRowTest : public FullRepaintTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRowTest, LabelsInTheirBoxesAndTheDigits) {
    GameState.level = GetParam().level;
    GameState.score = GetParam().score;
    ShowFullFrame();
    ExpectPicture(PlainPicture(GetParam().digits), GetParam().levelText);
}

INSTANTIATE_TEST_SUITE_P(Levels, StatusRowTest,
                         ::testing::Values(StatusCase{1, 0, u"LV1", "000000"},
                                           StatusCase{7, 1234, u"LV7", "001234"},
                                           StatusCase{20, 999999, u"LV20", "999999"}));

// The level label changes only with a full repaint; the frames in between keep the old one.
TEST_F(FullRepaintTest, LevelLabelsDifferBetweenLevels) {
    GameState.level = 1;
    ShowFullFrame();
    Picture one = BackBuffer();
    GameState.level = 20;
    ShowFullFrame();
    Picture twenty = BackBuffer();
    EXPECT_NE(DifferenceIn(one, twenty, 0, 255, 30, 270), "");
    EXPECT_EQ(DifferenceIn(one, twenty, 0, 240, 30, 255), "");
}

// The clear selects its own pen and brush, then gives the back buffer back the ones it held
// and deletes what it made.
TEST_F(FullRepaintTest, KeepsTheBackBuffersPenAndBrushAndLeavesNoObjects) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0x000000FF);
    HBRUSH brush = CreateSolidBrush(0x0000FF00);
    HGDIOBJ originalPen = SelectObject(ShellState.backBufferSurface, pen);
    HGDIOBJ originalBrush = SelectObject(ShellState.backBufferSurface, brush);
    std::size_t live = LiveGdiObjects();
    ShowFullFrame();
    EXPECT_EQ(LiveGdiObjects(), live);
    EXPECT_EQ(SelectObject(ShellState.backBufferSurface, originalPen), pen);
    EXPECT_EQ(SelectObject(ShellState.backBufferSurface, originalBrush), brush);
    DeleteObject(pen);
    DeleteObject(brush);
    ExpectPicture(PlainPicture("000000"), u"LV1");
}

// Before the main window is recorded there is no client rectangle and no surface: the picture
// is composed on the back buffer all the same and nothing fails.
TEST_F(FullRepaintTest, ComposesTheBackBufferBeforeTheWindowIsRecorded) {
    HWND window = ShellState.mainWindow;
    ShellState.mainWindow = nullptr;
    GameState.score = 42;
    PaintFullBoard(nullptr);
    ShellState.mainWindow = window;
    Picture after = BackBuffer();
    Picture expected = PlainPicture("000042");
    EXPECT_EQ(DifferenceIn(expected, after, 0, 0, 240, 240), "");
    EXPECT_EQ(DifferenceIn(expected, after, 30, 240, 240, 270), "");
    Picture point = ReferenceLabel(u"Point", 240, 255);
    EXPECT_EQ(DifferenceIn(point, after, 0, 240, 30, 255), "");
}

} // namespace
} // namespace vantrel::testing
