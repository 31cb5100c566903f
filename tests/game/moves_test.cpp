// moves_test.cpp: AttemptSwap, ResolveMove, ClearMatchedCells and the gravity pass, frame by frame.
#include <cstring>

#include "game/moves.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

using MovesTest = RulesTest;

// Rows 1 to 7 of a board in which no two neighbours are equal.
#define BASE_ROWS1TO7 "45671234 71234567 34567123 67123456 23456712 56712345 12345671"

// One stretch of the expected frames: the swap (or the way back), a vanish, a fall of `passes`
// gravity passes, or the full frame, all with the given chain.
struct Segment {
    enum Kind { Swap, Vanish, Fall, Full } kind;
    int chain;
    int passes;
};

struct MoveCase {
    const char* name;
    const char* board;
    const char* next;
    std::vector<int> script; // kinds handed to the refill, in draw order
    int first;
    int second;
    std::vector<Segment> frames;
    int chainAfter;
    int scoreAfter;
    const char* boardAfter; // rows joined by '/'
    const char* nextAfter;
    int draws;
};

const MoveCase moveCases[] = {
    {"row run of 3, no cascade",
     "55752671 " BASE_ROWS1TO7,
     "12345671",
     {4, 4, 4},
     3,
     2,
     {{Segment::Swap, 0, 0}, {Segment::Vanish, 1, 0}, {Segment::Fall, 1, 1}, {Segment::Full, 1, 0}},
     2,
     30,
     "12372671/45671234/71234567/34567123/67123456/23456712/56712345/12345671",
     "44445671",
     3},
    {"row run of 3 made by a vertical swap",
     "55345671 45571234 71234567 34567123 67123456 23456712 56712345 12345671",
     "12345671",
     {4, 4, 4},
     10,
     2,
     {{Segment::Swap, 0, 0}, {Segment::Vanish, 1, 0}, {Segment::Fall, 1, 1}, {Segment::Full, 1, 0}},
     2,
     30,
     "12345671/45371234/71234567/34567123/67123456/23456712/56712345/12345671",
     "44445671",
     3},
    {"a run for each of the two gems is one find",
     "55757712 " BASE_ROWS1TO7,
     "12345671",
     {7, 7, 7, 7, 7, 7},
     2,
     3,
     {{Segment::Swap, 0, 0}, {Segment::Vanish, 1, 0}, {Segment::Fall, 1, 1}, {Segment::Full, 1, 0}},
     2,
     60,
     "12345612/45671234/71234567/34567123/67123456/23456712/56712345/12345671",
     "77777771",
     6},
    {"column run of 3, no cascade",
     "62345671 65671234 76234567 34567123 67123456 23456712 56712345 12345671",
     "12345671",
     {2, 4, 5},
     16,
     17,
     {{Segment::Swap, 0, 0}, {Segment::Vanish, 1, 0}, {Segment::Fall, 1, 3}, {Segment::Full, 1, 0}},
     2,
     30,
     "42345671/25671234/17234567/34567123/67123456/23456712/56712345/12345671",
     "52345671",
     3},
    {"column run of 3, then two cascades",
     "62345671 65671234 76234567 34567123 67123456 23456712 56712345 12345671",
     "12345671",
     {1, 1, 1, 1, 1, 2, 4, 6, 7},
     17,
     16,
     {{Segment::Swap, 0, 0},
      {Segment::Vanish, 1, 0},
      {Segment::Fall, 1, 3},
      {Segment::Full, 1, 0},
      {Segment::Vanish, 2, 0},
      {Segment::Fall, 2, 3},
      {Segment::Full, 2, 0},
      {Segment::Vanish, 3, 0},
      {Segment::Fall, 3, 3},
      {Segment::Full, 3, 0}},
     4,
     90,
     "62345671/45671234/27234567/34567123/67123456/23456712/56712345/12345671",
     "72345671",
     9},
    {"nothing made: the way back",
     "12345671 " BASE_ROWS1TO7,
     "12345671",
     {},
     0,
     1,
     {{Segment::Swap, 0, 0}, {Segment::Swap, 1, 0}},
     2,
     0,
     "12345671/45671234/71234567/34567123/67123456/23456712/56712345/12345671",
     "12345671",
     0},
    {"two gems of the same kind",
     "11345671 " BASE_ROWS1TO7,
     "12345671",
     {},
     1,
     0,
     {{Segment::Swap, 0, 0}, {Segment::Swap, 1, 0}},
     2,
     0,
     "11345671/45671234/71234567/34567123/67123456/23456712/56712345/12345671",
     "12345671",
     0},
    {"nothing made by a vertical swap",
     "12345671 " BASE_ROWS1TO7,
     "12345671",
     {},
     13,
     5,
     {{Segment::Swap, 0, 0}, {Segment::Swap, 1, 0}},
     2,
     0,
     "12345671/45671234/71234567/34567123/67123456/23456712/56712345/12345671",
     "12345671",
     0},
};

std::vector<FrameSummary> Expected(const std::vector<Segment>& segments) {
    std::vector<FrameSummary> out;
    for (const Segment& s : segments) {
        switch (s.kind) {
        case Segment::Swap:
            AddSwapFrames(out, s.chain);
            break;
        case Segment::Vanish:
            AddVanishFrames(out, s.chain);
            break;
        case Segment::Fall:
            AddFallFrames(out, s.passes, s.chain);
            break;
        case Segment::Full:
            AddFullFrame(out, s.chain);
            break;
        }
    }
    return out;
}

TEST_F(MovesTest, TypicalMoves) {
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(c.name);
        ReadyForMove(c.board, c.next);
        UseScriptedSource(c.script);
        GameState.penDown = 1;
        GameState.swapOffset = -1;
        AttemptSwap(c.first, c.second);

        EXPECT_EQ(Summaries(), Expected(c.frames));
        EXPECT_EQ(GameState.chain, c.chainAfter);
        EXPECT_EQ(GameState.score, c.scoreAfter);
        EXPECT_EQ(GameState.level, 1);
        EXPECT_EQ(BoardText(), c.boardAfter);
        std::string next;
        for (int column = 0; column < 8; column++) {
            next += static_cast<char>('0' + GameState.NextTiles[column]);
        }
        EXPECT_EQ(next, c.nextAfter);
        EXPECT_EQ(DrawsTaken(), c.draws);

        EXPECT_EQ(GameState.swapOffset, -1);
        EXPECT_EQ(GameState.vanishPhase, -1);
        EXPECT_EQ(GameState.fallOffset, -1);
        EXPECT_EQ(GameState.movePoints, 0);
        for (int cell = 0; cell < BOARD_CELLS; cell++) {
            EXPECT_EQ(GameState.MatchMarks[cell], 0) << "cell " << cell;
        }
        EXPECT_EQ(GameState.penDown, 1); // the callers keep it
        int low = c.first < c.second ? c.first : c.second;
        int high = c.first < c.second ? c.second : c.first;
        bool scored = c.scoreAfter > 0;
        EXPECT_EQ(GameState.firstCell, scored ? -1 : low);
        EXPECT_EQ(GameState.secondCell, scored ? -1 : high);

        // Every swap frame names the two cells lower first, whatever order the caller gave.
        for (const Frame& f : RecordedFrames()) {
            if (f.state.swapOffset != -1) {
                EXPECT_EQ(f.state.firstCell, low);
                EXPECT_EQ(f.state.secondCell, high);
            }
        }
    }
}

TEST_F(MovesTest, TheWayBackShowsTheExchangedGemsAndRestoresTheBoard) {
    ReadyForMove("12345671 " BASE_ROWS1TO7, "12345671");
    AttemptSwap(0, 1);
    const std::vector<Frame>& frames = RecordedFrames();
    ASSERT_EQ(frames.size(), 20u);
    for (size_t i = 0; i < frames.size(); i++) {
        bool back = i >= 10;
        EXPECT_EQ(frames[i].state.Board[0], back ? 2 : 1) << "frame " << i;
        EXPECT_EQ(frames[i].state.Board[1], back ? 1 : 2) << "frame " << i;
    }
}

TEST_F(MovesTest, FirstFindKeepsTheSwappedCellsUntilTheFirstPassAndEmptiesOnlyAfterPhaseFive) {
    ReadyForMove("62345671 65671234 76234567 34567123 67123456 23456712 56712345 12345671",
                 "12345671");
    UseScriptedSource({2, 4, 5});
    AttemptSwap(16, 17);
    const std::vector<Frame>& frames = RecordedFrames();
    const int marked[] = {0, 8, 16};
    // Frames 10-14 vanish, 15-19 the first pass, 20-22 and 23-25 the later passes.
    ASSERT_EQ(frames.size(), 27u);
    for (size_t i = 10; i < 26; i++) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const GameStateRecord& s = frames[i].state;
        bool firstPass = i < 20;
        EXPECT_EQ(s.firstCell, firstPass ? 16 : -1);
        EXPECT_EQ(s.secondCell, firstPass ? 17 : -1);
        if (i < 15) {
            for (int cell : marked) {
                EXPECT_EQ(s.MatchMarks[cell], 1);
                EXPECT_NE(s.Board[cell], 0);
            }
        }
    }
    // The first fall frame shows exactly the marked cells empty.
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        bool isMarked = cell == 0 || cell == 8 || cell == 16;
        EXPECT_EQ(frames[15].state.Board[cell] == 0, isMarked) << "cell " << cell;
    }
    EXPECT_TRUE(frames[26].full);
}

// Column 0 holds eight equal gems; the other columns are run-free and never need a refill.
void SetFallBoard() {
    for (int row = 0; row < 8; row++) {
        GameState.Board[row * 8] = 1;
        for (int column = 1; column < 8; column++) {
            GameState.Board[row * 8 + column] =
                static_cast<signed char>((column + 3 * row) % 6 + 2);
        }
    }
}

TEST_F(MovesTest, FallSpeedRunsOnAcrossPassesAndRestartsInANestedCall) {
    SetFallBoard();
    SetNextTiles("32345671");
    GameStateRecord before = GameState;
    // The eight passes refill column 0 with 4,5,4,5,4,3,3,3 (a run at the bottom, so one
    // cascade); its three passes make 6,7,6,4,5,4,5,4.
    UseScriptedSource({3, 3, 4, 5, 4, 5, 4, 6, 7, 6, 2});
    InstallRecordingHooks();
    GameState.chain = 0;
    EXPECT_EQ(ResolveMove(), 1);

    std::vector<FrameSummary> expected;
    AddVanishFrames(expected, 1);
    AddFallFrames(expected, 8, 1);
    AddFullFrame(expected, 1);
    AddVanishFrames(expected, 2);
    AddFallFrames(expected, 3, 2);
    AddFullFrame(expected, 2);
    EXPECT_EQ(Summaries(), expected);
    EXPECT_EQ(GameState.chain, 3);
    EXPECT_EQ(GameState.score, 110);
    EXPECT_EQ(DrawsTaken(), 11);

    // Columns without an empty cell kept their gems and their waiting gems.
    const char column0[] = {6, 7, 6, 4, 5, 4, 5, 4};
    for (int row = 0; row < 8; row++) {
        EXPECT_EQ(GameState.Board[row * 8], column0[row]) << "row " << row;
        for (int column = 1; column < 8; column++) {
            EXPECT_EQ(GameState.Board[row * 8 + column], before.Board[row * 8 + column]);
        }
    }
    EXPECT_EQ(GameState.NextTiles[0], 2);
    EXPECT_EQ(std::memcmp(GameState.NextTiles + 1, before.NextTiles + 1, 7), 0);
}

TEST_F(MovesTest, FallSpeedTable) {
    // The offsets per pass and the counter after it, as the fall-speed table gives them.
    const int counterAfter[] = {5, 8, 11, 13, 15, 17, 19, 21};
    int total = 0;
    for (int pass = 1; pass <= 8; pass++) {
        total += static_cast<int>(FallOffsets(pass).size() - FallOffsets(pass - 1).size());
        EXPECT_EQ(total, counterAfter[pass - 1]) << "pass " << pass;
    }
    SetFallBoard();
    SetNextTiles("32345671");
    UseScriptedSource({3, 4, 3, 4, 3, 4, 3, 4, 3});
    InstallRecordingHooks();
    GameState.chain = 0;
    ResolveMove();
    std::vector<int> offsets;
    for (const Frame& f : RecordedFrames()) {
        if (f.state.fallOffset != -1) {
            offsets.push_back(f.state.fallOffset);
        }
    }
    EXPECT_EQ(offsets, FallOffsets(8));
    EXPECT_EQ(offsets.size(), 21u);
}

TEST_F(MovesTest, ResolveMoveFindingNothingChangesNothingButChainAndTheSearch) {
    ReadyForMove("12345671 " BASE_ROWS1TO7, "12345671");
    GameState.chain = 4;
    GameState.movePoints = 30;
    GameState.MatchMarks[3] = 1;
    GameStateRecord before = GameState;
    EXPECT_EQ(ResolveMove(), 0);
    before.chain = 5;
    before.movePoints = 0;
    before.MatchMarks[3] = 0;
    EXPECT_EQ(StateDifference(before, GameState), "");
    EXPECT_TRUE(RecordedFrames().empty());
}

TEST_F(MovesTest, ClearMatchedCellsEmptiesMarkedCellsAndStartsTheFall) {
    std::memset(GameState.Board, 3, sizeof(GameState.Board));
    GameState.MatchMarks[0] = 1;
    GameState.MatchMarks[9] = 2;
    GameState.MatchMarks[63] = 1;
    GameState.vanishPhase = 5;
    ClearMatchedCells();
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        bool marked = cell == 0 || cell == 9 || cell == 63;
        EXPECT_EQ(GameState.Board[cell], marked ? 0 : 3) << "cell " << cell;
    }
    EXPECT_EQ(GameState.MatchMarks[9], 2); // kept until the next search
    EXPECT_EQ(GameState.vanishPhase, -1);
    EXPECT_EQ(GameState.fallOffset, 0);
}

TEST_F(MovesTest, GravityPassPerColumn) {
    // Each column, top to bottom, with its waiting gem, and the column after one pass ('n' for
    // the waiting gem that went on top).
    struct Column {
        const char* before;
        int waiting;
        const char* after;
        bool draws;
    };
    const Column columns[] = {
        {"12034567", 5, "51234567", true},  // one gap: the gems above it move down one
        {"12034067", 6, "61203467", true},  // two gaps: one is filled, the other moves up
        {"23456712", 7, "23456712", false}, // full: untouched, keeps its waiting gem
        {"01234567", 4, "41234567", true},  // only the top empty
        {"00000000", 3, "30000000", true},  // all empty: one gem enters
        {"12345670", 2, "21234567", true},  // only the bottom empty
        {"34567123", 1, "34567123", false}, {"00700000", 2, "20070000", true},
    };
    for (int column = 0; column < 8; column++) {
        for (int row = 0; row < 8; row++) {
            GameState.Board[row * 8 + column] =
                static_cast<signed char>(columns[column].before[row] - '0');
        }
        GameState.NextTiles[column] = static_cast<signed char>(columns[column].waiting);
    }
    UseCountingSource();
    ApplyGravityPass();
    // Refilled columns draw from left to right: the count hands out kinds 1, 2, 3, ...
    int draw = 0;
    for (int column = 0; column < 8; column++) {
        SCOPED_TRACE(testing::Message() << "column " << column);
        std::string after;
        for (int row = 0; row < 8; row++) {
            after += static_cast<char>('0' + GameState.Board[row * 8 + column]);
        }
        EXPECT_EQ(after, columns[column].after);
        int expectedNext = columns[column].draws ? ++draw : columns[column].waiting;
        EXPECT_EQ(GameState.NextTiles[column], expectedNext);
    }
    EXPECT_EQ(DrawsTaken(), draw);
}

} // namespace
} // namespace rules_test
