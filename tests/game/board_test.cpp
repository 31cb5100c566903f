// board_test.cpp: DealBoard, HasEmptyCell and StartNewGame.
#include <windows.h>

#include <cstring>

#include "game/board.h"
#include "rules_fixture.h"
#include "vantrel/crt.h"

namespace rules_test {
namespace {

using BoardTest = RulesTest;

TEST_F(BoardTest, DealDrawsEachWaitingGemBeforeItsRow) {
    UseCountingSource();
    DealBoard();
    EXPECT_EQ(DrawsTaken(), 72);
    // Draw n gives n % 7 + 1; the waiting gem of column i is draw 9i, row i draws 9i+1 to 9i+8.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(GameState.NextTiles[i], (9 * i) % 7 + 1) << "NextTiles " << i;
        for (int column = 0; column < 8; column++) {
            EXPECT_EQ(GameState.Board[i * 8 + column], (9 * i + 1 + column) % 7 + 1)
                << "cell " << i * 8 + column;
        }
    }
    EXPECT_EQ(GameState.NextTiles[0], 1);
    EXPECT_EQ(GameState.NextTiles[1], 3);
    EXPECT_EQ(BoardText().substr(0, 17), "23456712/45671234");
}

TEST_F(BoardTest, DealGivesOnlyKindsOneToSeven) {
    srand(12345);
    for (int deal = 0; deal < 200; deal++) {
        DealBoard();
        ASSERT_TRUE(BoardIsFull()) << BoardText();
        for (int column = 0; column < 8; column++) {
            ASSERT_GE(GameState.NextTiles[column], 1);
            ASSERT_LE(GameState.NextTiles[column], 7);
        }
    }
}

TEST_F(BoardTest, DealChangesOnlyBoardAndNextTiles) {
    GameState.level = 7;
    GameState.score = 31415;
    GameState.movePoints = 90;
    GameState.chain = 3;
    GameState.firstCell = 12;
    GameState.penDown = 1;
    GameState.MatchMarks[5] = 2;
    GameStateRecord before = GameState;
    DealBoard();
    std::memcpy(before.Board, GameState.Board, sizeof(before.Board));
    std::memcpy(before.NextTiles, GameState.NextTiles, sizeof(before.NextTiles));
    EXPECT_EQ(StateDifference(before, GameState), "");
}

TEST_F(BoardTest, HasEmptyCell) {
    struct Case {
        int emptyCell; // -1: none
        int expected;
    };
    const Case cases[] = {{-1, 0}, {0, 1}, {63, 1}, {27, 1}};
    for (const Case& c : cases) {
        std::memset(GameState.Board, 4, sizeof(GameState.Board));
        if (c.emptyCell >= 0) {
            GameState.Board[c.emptyCell] = 0;
        }
        EXPECT_EQ(HasEmptyCell(), c.expected) << "empty cell " << c.emptyCell;
    }
}

TEST_F(BoardTest, StartNewGameSetsOnlyItsFieldsAndSeedsFromTheTickCount) {
    UseCountingSource();
    DealBoard();
    vantrel::SetRandomSource(nullptr);
    GameState.level = 9;
    GameState.score = 50000;
    GameState.movePoints = 40;
    GameState.fallOffset = 12;
    GameState.vanishPhase = 3;
    GameState.chain = 5;
    GameState.firstCell = 20;
    GameState.secondCell = 21;
    GameState.penDown = 1;
    GameState.swapOffset = 9;
    GameState.MatchMarks[7] = 1;
    GameStateRecord expected = GameState;
    expected.level = 1;
    expected.score = 0;
    expected.movePoints = 0;
    expected.fallOffset = -1;
    expected.vanishPhase = -1;

    DWORD before = GetTickCount();
    StartNewGame();
    DWORD after = GetTickCount();
    EXPECT_EQ(StateDifference(expected, GameState), "");
    EXPECT_GE(vantrel::RandomState(), before);
    EXPECT_LE(vantrel::RandomState(), after);
}

TEST_F(BoardTest, StartNewGameSeedsTheGenerator) {
    vantrel::ForceSeed(777);
    srand(1);
    rand();
    StartNewGame();
    EXPECT_EQ(vantrel::RandomState(), 777u);
}

} // namespace
} // namespace rules_test
