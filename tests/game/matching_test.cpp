// matching_test.cpp: FindMatches, AwardPoints and DealFreshBoard.
#include <cstring>

#include "game/board.h"
#include "game/matching.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

using MatchingTest = RulesTest;

// No two neighbours of this board are equal, so changing one row (or one column) of it can only
// make runs within that row (or column).
#define BASE_ROW0 "12345671 "
#define BASE_ROW1 "45671234 "
#define BASE_ROW2 "71234567 "
#define BASE_ROW3 "34567123 "
#define BASE_ROW4 "67123456 "
#define BASE_ROW5 "23456712 "
#define BASE_ROW6 "56712345 "
#define BASE_ROW7 "12345671"
#define NO_MARKS "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"

struct SearchCase {
    const char* name;
    const char* board;
    int level;
    int result;
    int movePoints;
    const char* marks;
};

const SearchCase searchCases[] = {
    {"no run", BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 BASE_ROW5 BASE_ROW6 BASE_ROW7, 1,
     0, 0, NO_MARKS},
    {"one row run of 3",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 "67555456 " BASE_ROW5 BASE_ROW6 BASE_ROW7, 1, 1, 30,
     "00000000 00000000 00000000 00000000 00111000 00000000 00000000 00000000"},
    {"one row run of 3 at level 20",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 "67555456 " BASE_ROW5 BASE_ROW6 BASE_ROW7, 20, 1, 600,
     "00000000 00000000 00000000 00000000 00111000 00000000 00000000 00000000"},
    {"run of 4, another gem, run of 3",
     "11112333 " BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 BASE_ROW5 BASE_ROW6 BASE_ROW7, 1, 1, 70,
     "11110111 00000000 00000000 00000000 00000000 00000000 00000000 00000000"},
    {"3 of one kind directly followed by 3 of another",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 BASE_ROW5 "22233356 " BASE_ROW7, 1, 1, 60,
     "00000000 00000000 00000000 00000000 00000000 00000000 11111100 00000000"},
    {"two pairs of one kind with another gem between",
     BASE_ROW0 BASE_ROW1 "11211567 " BASE_ROW3 BASE_ROW4 BASE_ROW5 BASE_ROW6 BASE_ROW7, 1, 0, 0,
     NO_MARKS},
    {"pairs at both ends of a row and at the end of a column",
     "11345677 " BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 BASE_ROW5 "16712345 " BASE_ROW7, 1, 0, 0,
     NO_MARKS},
    {"row run ending in column 7",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 BASE_ROW5 BASE_ROW6 "12345444", 1, 1, 30,
     "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000111"},
    {"column run ending in row 7",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 "21456712 51712345 11345671", 1, 1, 30,
     "00000000 00000000 00000000 00000000 00000000 01000000 01000000 01000000"},
    {"row run and column run sharing their end cell (L)",
     "66645671 65671234 61234567 " BASE_ROW3 BASE_ROW4 BASE_ROW5 BASE_ROW6 BASE_ROW7, 1, 1, 60,
     "21100000 10000000 10000000 00000000 00000000 00000000 00000000 00000000"},
    {"row run and column run sharing their middle cell (cross)",
     BASE_ROW0 BASE_ROW1 "71264567 34666123 67163456 " BASE_ROW5 BASE_ROW6 BASE_ROW7, 1, 1, 60,
     "00000000 00000000 00010000 00121000 00010000 00000000 00000000 00000000"},
    {"whole row of 8 equal gems",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 "77777777 " BASE_ROW6 BASE_ROW7, 1, 1, 80,
     "00000000 00000000 00000000 00000000 00000000 11111111 00000000 00000000"},
    {"whole row of 8 equal gems at level 20",
     BASE_ROW0 BASE_ROW1 BASE_ROW2 BASE_ROW3 BASE_ROW4 "77777777 " BASE_ROW6 BASE_ROW7, 20, 1, 1600,
     "00000000 00000000 00000000 00000000 00000000 11111111 00000000 00000000"},
    {"whole column of 8 equal gems",
     "12345671 42671234 72234567 32567123 62123456 22456712 52712345 12345671", 1, 1, 80,
     "01000000 01000000 01000000 01000000 01000000 01000000 01000000 01000000"},
};

std::string MarksText() {
    std::string text;
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        if (cell > 0 && cell % 8 == 0) {
            text += ' ';
        }
        text += static_cast<char>('0' + GameState.MatchMarks[cell]);
    }
    return text;
}

TEST_F(MatchingTest, FindMatchesExamples) {
    for (const SearchCase& c : searchCases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        GameState.level = c.level;
        GameState.vanishPhase = -1;
        std::memset(GameState.MatchMarks, 1, sizeof(GameState.MatchMarks)); // stale marks
        GameState.movePoints = 12345;
        GameStateRecord before = GameState;

        EXPECT_EQ(FindMatches(), c.result);
        EXPECT_EQ(GameState.movePoints, c.movePoints);
        EXPECT_EQ(MarksText(), c.marks);
        EXPECT_EQ(GameState.vanishPhase, c.result ? 0 : -1);

        // Nothing but the marks, the points and the vanish phase changes.
        before.vanishPhase = GameState.vanishPhase;
        before.movePoints = GameState.movePoints;
        std::memcpy(before.MatchMarks, GameState.MatchMarks, sizeof(before.MatchMarks));
        EXPECT_EQ(StateDifference(before, GameState), "");

        // A second search of the same board finds the same; nothing carries over.
        EXPECT_EQ(FindMatches(), c.result);
        EXPECT_EQ(GameState.movePoints, c.movePoints);
        EXPECT_EQ(MarksText(), c.marks);
    }
}

TEST_F(MatchingTest, FindingNothingKeepsTheVanishPhase) {
    SetBoard(searchCases[0].board);
    GameState.vanishPhase = 3;
    EXPECT_EQ(FindMatches(), 0);
    EXPECT_EQ(GameState.vanishPhase, 3);
}

struct AwardCase {
    int score;
    int level;
    int chain;
    int movePoints;
    int scoreAfter;
    int levelAfter;
};

const AwardCase awardCases[] = {
    {0, 1, 1, 30, 30, 1},
    {0, 1, 4, 30, 31, 1},
    {150, 1, 2, 30, 180, 1},
    {0, 3, 2, 210, 222, 3},       // bonus 420 / 100 = 4, then times 3: the division comes first
    {970, 1, 1, 30, 1000, 1},     // 1000 is not above 1000
    {14900, 5, 1, 150, 15055, 6}, // bonus 1 x 5
    {999990, 20, 1, 600, 999999, 20},
    {999999, 20, 3, 600, 999999, 20},   // stays at the cap
    {0, 3, 1, 90, 90, 3},               // 90 / 100 rounds to 0 before the level multiplies
    {0, 1, 1, 2000, 2020, 2},           // past 1000: one level
    {2900, 1, 1, 3000, 5930, 2},        // past 1000 and 3000 at once: still one level
    {5930, 2, 1, 30, 5960, 3},          // the next find raises it again
    {890000, 20, 1, 25600, 920720, 20}, // above 900000 at level 20: no level 21
    {899990, 19, 1, 30, 900020, 20},
    {200001, 17, 1, 30, 200031, 17}, // 300000 at level 17: no rise just above 200000
    {499990, 18, 1, 30, 500020, 19},
};

TEST_F(MatchingTest, AwardPointsExamples) {
    for (const AwardCase& c : awardCases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " level " << c.level << " chain "
                                        << c.chain << " points " << c.movePoints);
        GameState.score = c.score;
        GameState.level = c.level;
        GameState.chain = c.chain;
        GameState.movePoints = c.movePoints;
        GameStateRecord before = GameState;
        AwardPoints();
        EXPECT_EQ(GameState.score, c.scoreAfter);
        EXPECT_EQ(GameState.level, c.levelAfter);
        before.score = GameState.score;
        before.level = GameState.level;
        EXPECT_EQ(StateDifference(before, GameState), "");
    }
}

TEST_F(MatchingTest, DealFreshBoardDealsAgainUntilNoRun) {
    // The first deal is all one kind; the count that follows deals a board without a run.
    UseScriptedSource(std::vector<int>(72, 4));
    GameState.vanishPhase = -1;
    DealFreshBoard();
    EXPECT_EQ(DrawsTaken(), 144);
    EXPECT_EQ(BoardText().substr(0, 17), "23456712/45671234");
    EXPECT_EQ(GameState.NextTiles[0], 1);
    EXPECT_FALSE(BoardHasRun());
    EXPECT_EQ(MarksText(), NO_MARKS);
    EXPECT_EQ(GameState.movePoints, 0);
    EXPECT_EQ(GameState.vanishPhase, 0); // left by the first deal's find; callers reset it
    EXPECT_EQ(FindMatches(), 0);
}

TEST_F(MatchingTest, DealFreshBoardKeepsTheVanishPhaseWhenTheFirstDealHasNoRun) {
    UseCountingSource();
    GameState.vanishPhase = -1;
    DealFreshBoard();
    EXPECT_EQ(DrawsTaken(), 72);
    EXPECT_EQ(GameState.vanishPhase, -1);
}

TEST_F(MatchingTest, DealFreshBoardFromManySeedsHoldsNoRun) {
    for (unsigned seed = 1; seed <= 100; seed++) {
        srand(seed);
        DealFreshBoard();
        ASSERT_TRUE(BoardIsFull()) << "seed " << seed;
        ASSERT_FALSE(BoardHasRun()) << "seed " << seed << ": " << BoardText();
        ASSERT_EQ(FindMatches(), 0) << "seed " << seed;
    }
}

} // namespace
} // namespace rules_test
