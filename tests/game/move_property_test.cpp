// move_property_test.cpp: many random moves from many seeds, checking every frame and the state
// between moves.
#include <cstdlib>
#include <random>
#include <sstream>

#include "game/frame_hooks.h"
#include "game/matching.h"
#include "game/moves.h"
#include "rules_fixture.h"

namespace rules_test {
namespace {

using MovePropertyTest = RulesTest;

struct Watch {
    int frames = 0;
    int finds = 0; // vanish frames at phase 1, one per find
    int faults = 0;
    std::string firstFault;
};
Watch watch;

void Fault(const std::string& what) {
    if (watch.faults++ == 0) {
        watch.firstFault = what;
    }
}

void CheckFrame(bool full) {
    const GameStateRecord& s = GameState;
    watch.frames++;
    int active = (s.swapOffset != -1) + (s.vanishPhase != -1) + (s.fallOffset != -1);
    std::ostringstream at;
    at << "frame " << watch.frames << (full ? " (full)" : "") << ": swap " << s.swapOffset
       << " vanish " << s.vanishPhase << " fall " << s.fallOffset;
    if (full) {
        if (active != 0 || s.firstCell != -1 || s.secondCell != -1 || !BoardIsFull()) {
            Fault(at.str());
        }
        return;
    }
    if (active != 1) {
        Fault(at.str() + ": not exactly one animation");
    }
    if (s.swapOffset != -1) {
        int gap = s.secondCell - s.firstCell;
        if (s.swapOffset < 3 || s.swapOffset > 30 || s.swapOffset % 3 != 0 ||
            s.firstCell >= s.secondCell || (gap != 1 && gap != 8) || !BoardIsFull()) {
            Fault(at.str() + ": bad swap frame");
        }
    }
    if (s.vanishPhase != -1) {
        if (s.vanishPhase < 1 || s.vanishPhase > 5 || !BoardIsFull()) {
            Fault(at.str() + ": bad vanish frame");
        }
        if (s.vanishPhase == 1) {
            watch.finds++;
        }
    }
    if (s.fallOffset != -1 && (s.fallOffset < 0 || s.fallOffset > 29)) {
        Fault(at.str() + ": bad fall frame");
    }
}

void WatchFrame() {
    CheckFrame(false);
}
void WatchFullFrame() {
    CheckFrame(true);
}

TEST_F(MovePropertyTest, RandomMovesKeepTheInvariants) {
    frameHooks.ShowFrame = WatchFrame;
    frameHooks.ShowFullFrame = WatchFullFrame;
    int totalFinds = 0;
    for (unsigned seed = 1; seed <= 50; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand(seed);
        DealFreshBoard();
        GameState.vanishPhase = -1;
        // Start some games high up, so the caps on score and level are reached too.
        GameState.level = static_cast<int>(1 + seed % 20);
        GameState.score = seed % 5 == 0 ? 999000 : (seed % 20) * 50000;
        std::mt19937 pick(seed);
        for (int move = 0; move < 200; move++) {
            int cell = static_cast<int>(pick() % 64);
            int other;
            if (pick() % 2 == 0) {
                other = cell % 8 == 7 ? cell - 1 : cell + 1;
            } else {
                other = cell / 8 == 7 ? cell - 8 : cell + 8;
            }
            GameState.chain = 0; // as the pen-down leaves it
            GameStateRecord before = GameState;
            watch = Watch();
            int scoreBefore = GameState.score;
            int levelBefore = GameState.level;
            AttemptSwap(cell, other);
            GameState.firstCell = -1; // as the callers do
            GameState.secondCell = -1;

            SCOPED_TRACE(testing::Message() << "move " << move << ": " << cell << "-" << other);
            ASSERT_EQ(watch.faults, 0) << watch.firstFault;
            ASSERT_TRUE(BoardIsFull()) << BoardText();
            ASSERT_FALSE(BoardHasRun()) << BoardText();
            for (int c = 0; c < BOARD_CELLS; c++) {
                ASSERT_EQ(GameState.MatchMarks[c], 0);
            }
            ASSERT_EQ(GameState.movePoints, 0);
            ASSERT_EQ(GameState.swapOffset, -1);
            ASSERT_EQ(GameState.vanishPhase, -1);
            ASSERT_EQ(GameState.fallOffset, -1);
            ASSERT_GE(GameState.score, scoreBefore);
            ASSERT_LE(GameState.score, 999999);
            ASSERT_GE(GameState.level, levelBefore);
            ASSERT_LE(GameState.level, levelBefore + watch.finds);
            ASSERT_LE(GameState.level, 20);
            if (watch.finds == 0) {
                ASSERT_EQ(GameState.chain, 2);
                ASSERT_EQ(watch.frames, 20);
                ASSERT_EQ(StateDifference(before, GameState), "chain");
            } else {
                ASSERT_EQ(GameState.chain, watch.finds + 1);
                ASSERT_GT(GameState.score, scoreBefore == 999999 ? 999998 : scoreBefore);
            }
            totalFinds += watch.finds;
        }
    }
    EXPECT_GT(totalFinds, 500); // the run really exercised scoring and cascades
}

} // namespace
} // namespace rules_test
