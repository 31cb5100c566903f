// pen_handlers_test.cpp: the pen state machine, row by row of its transition table, with the
// frame hooks recorded and the repaint requests seen as WM_PAINT of a real main window. Swaps go
// to the real rules on a board where no exchange makes a run, so every swap is a swap back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/frame_hooks.h"
#include "game/game_state.h"
#include "input/pen_input.h"
#include "screen_fixture.h"
#include "game/shell_state.h"

namespace vantrel::testing {
namespace {

struct HookCall {
    bool full;
    int firstCell, secondCell, swapOffset, vanishPhase, fallOffset;
};
std::vector<HookCall> calls;

void Record(bool full) {
    calls.push_back({full, GameState.firstCell, GameState.secondCell, GameState.swapOffset,
                     GameState.vanishPhase, GameState.fallOffset});
}
void RecordFrame() {
    Record(false);
}
void RecordFullFrame() {
    Record(true);
}

struct Point {
    int x, y;
};
Point Inside(int cell) {
    return {30 * (cell % 8) + 15, 30 * (cell / 8) + 15};
}

const int A = 27;                      // the selected cell in most rows
const Point kGridLine = {120, 105};    // between 27 and 28
const Point kStatusRow = {100, 250};   // below the board
const Point kRightOfBoard = {245, 20}; // beside it

class PenHandlersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { OpenGameScreen(); }
    static void TearDownTestSuite() { CloseGameScreen(); }

    void SetUp() override {
        PatternBoard(board);
        const signed char next[8] = {1, 2, 3, 4, 5, 6, 7, 1};
        SetQuietState(board, next);
        savedHooks = frameHooks;
        frameHooks.ShowFrame = RecordFrame;
        frameHooks.ShowFullFrame = RecordFullFrame;
        calls.clear();
        UpdateWindow(ShellState.mainWindow);
        ResetWindowCounts();
    }
    void TearDown() override { frameHooks = savedHooks; }

    // Delivers the repaint the handlers asked for, if any; 1 when there was one.
    int Repaints() {
        UpdateWindow(ShellState.mainWindow);
        int paints = Counts().paints;
        EXPECT_EQ(Counts().erases, 0) << "repaints are asked for without erasing";
        EXPECT_EQ(Counts().eraseFlags, 0);
        ResetWindowCounts();
        return paints;
    }

    int SwapFrames() const {
        int n = 0;
        for (const HookCall& call : calls) {
            n += !call.full && call.swapOffset != NO_ANIMATION ? 1 : 0;
        }
        return n;
    }

    bool BoardUnchanged() const { return std::memcmp(board, GameState.Board, 64) == 0; }

    signed char board[64];
    FrameHooks savedHooks;
};

enum class Event { Down, Move, Up };

struct Transition {
    const char* name;
    int firstCell, penDown; // the state before: Idle (-1, 0), Pressed (-1, 1), Held (A, 1),
                            // Chosen (A, 0)
    Event event;
    Point at;
    // After the event:
    int firstCell2, penDown2, secondCell2;
    bool selectionFrame; // one ShowFrame showing the new selection
    bool swap;           // AttemptSwap ran: 20 swap frames, the way back included
    bool repaint;
    bool chainReset; // chain 0 and swapOffset -1, as every pen-down leaves them
};

// secondCell starts at 33 in every row, so a row that writes it shows, and one that must not
// touch anything keeps it.
const Transition kTransitions[] = {
    {"IdleDownOnCell", -1, 0, Event::Down, Inside(A), A, 1, 33, true, false, false, true},
    {"PressedDownOnCell", -1, 1, Event::Down, Inside(9), 9, 1, 33, true, false, false, true},
    {"IdleDownOnNoCell", -1, 0, Event::Down, kGridLine, -1, 1, 33, false, false, false, true},
    {"PressedDownOnStatusRow", -1, 1, Event::Down, kStatusRow, -1, 1, 33, false, false, false,
     true},
    {"HeldDownOnNoCell", A, 1, Event::Down, kGridLine, A, 1, -1, false, false, false, true},
    {"ChosenDownOnNoCell", A, 0, Event::Down, kStatusRow, A, 1, -1, false, false, false, true},
    {"HeldDownOnSelected", A, 1, Event::Down, Inside(A), -1, 1, -1, false, false, true, true},
    {"ChosenDownOnSelected", A, 0, Event::Down, Inside(A), -1, 1, -1, false, false, true, true},
    {"HeldDownOnNeighbour", A, 1, Event::Down, Inside(A + 1), -1, 1, -1, false, true, true, true},
    {"ChosenDownOnNeighbourAbove", A, 0, Event::Down, Inside(A - 8), -1, 1, -1, false, true, true,
     true},
    {"ChosenDownOnEndOfPreviousRow", 8, 0, Event::Down, Inside(7), -1, 1, -1, false, true, true,
     true},
    {"HeldDownOnOtherCell", A, 1, Event::Down, Inside(45), -1, 1, -1, false, false, true, true},
    {"ChosenDownOnDiagonal", A, 0, Event::Down, Inside(A + 9), -1, 1, -1, false, false, true, true},
    {"HeldMoveOverNeighbour", A, 1, Event::Move, Inside(A + 8), -1, 0, -1, false, true, true,
     false},
    {"HeldMoveOverStartOfNextRow", 7, 1, Event::Move, Inside(8), -1, 0, -1, false, true, true,
     false},
    {"HeldMoveOverNoCell", A, 1, Event::Move, kGridLine, A, 1, -1, false, false, false, false},
    {"HeldMoveRightOfBoard", A, 1, Event::Move, kRightOfBoard, A, 1, -1, false, false, false,
     false},
    {"HeldMoveOverSelected", A, 1, Event::Move, Inside(A), A, 1, -1, false, false, false, false},
    {"HeldMoveOverNonNeighbour", A, 1, Event::Move, Inside(A + 2), A, 1, -1, false, false, false,
     false},
    {"PressedMoveOverCell", -1, 1, Event::Move, Inside(A), -1, 1, -1, false, false, false, false},
    {"PressedMoveOverNoCell", -1, 1, Event::Move, kStatusRow, -1, 1, -1, false, false, false,
     false},
    {"IdleMove", -1, 0, Event::Move, Inside(A), -1, 0, 33, false, false, false, false},
    {"ChosenMoveOverNeighbour", A, 0, Event::Move, Inside(A + 1), A, 0, 33, false, false, false,
     false},
    {"IdleUp", -1, 0, Event::Up, {0, 0}, -1, 0, 33, false, false, false, false},
    {"PressedUp", -1, 1, Event::Up, {0, 0}, -1, 0, 33, false, false, false, false},
    {"HeldUp", A, 1, Event::Up, {0, 0}, A, 0, 33, false, false, false, false},
    {"ChosenUp", A, 0, Event::Up, {0, 0}, A, 0, 33, false, false, false, false},
};

class TransitionTest : public PenHandlersTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(TransitionTest, MakesTheHookCallsAndRepaintRequestsOfItsRow) {
    const Transition& t = GetParam();
    GameState.firstCell = t.firstCell;
    GameState.penDown = t.penDown;
    GameState.secondCell = 33;
    GameState.chain = 5;
    GameState.swapOffset = NO_ANIMATION;
    if (t.event == Event::Down) {
        GameState.swapOffset = 12; // every pen-down sets it back to -1
        HandlePenDown(t.at.x, t.at.y);
    } else if (t.event == Event::Move) {
        HandlePenMove(t.at.x, t.at.y);
    } else {
        HandlePenUp();
    }
    EXPECT_EQ(GameState.firstCell, t.firstCell2);
    EXPECT_EQ(GameState.penDown, t.penDown2);
    EXPECT_EQ(GameState.secondCell, t.secondCell2);
    EXPECT_EQ(GameState.swapOffset, NO_ANIMATION);
    EXPECT_EQ(Repaints(), t.repaint ? 1 : 0);
    EXPECT_TRUE(BoardUnchanged());
    EXPECT_EQ(GameState.vanishPhase, NO_ANIMATION);
    EXPECT_EQ(GameState.fallOffset, NO_ANIMATION);
    if (t.selectionFrame) {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].full);
        EXPECT_EQ(calls[0].firstCell, t.firstCell2);
        EXPECT_EQ(calls[0].swapOffset, NO_ANIMATION);
    } else if (t.swap) {
        ASSERT_EQ(calls.size(), 20u);
        EXPECT_EQ(SwapFrames(), 20);
        int moved = t.event == Event::Down ? CellAtPoint(t.at.x, t.at.y) : -1;
        int lower = t.event == Event::Down ? std::min(t.firstCell, moved) : -1;
        for (const HookCall& call : calls) {
            EXPECT_LT(call.firstCell, call.secondCell);
            if (lower >= 0) {
                EXPECT_EQ(call.firstCell, lower);
            }
        }
    } else {
        EXPECT_TRUE(calls.empty());
    }
    if (t.chainReset) {
        // The swap back resolves twice, counting the chain up from the pen-down's 0.
        EXPECT_EQ(GameState.chain, t.swap ? 2 : 0);
    } else {
        EXPECT_EQ(GameState.chain, t.swap ? 7 : 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

// A drag from 27 towards 28: nothing on the way, nothing on the grid line, the swap at the first
// event inside 28, and nothing for the rest of the stroke.
TEST_F(PenHandlersTest, DragSwapsAtTheFirstMoveInsideANeighbourAndNeverOnAGridLine) {
    HandlePenDown(105, 105);
    ASSERT_EQ(calls.size(), 1u);
    calls.clear();
    for (int x : {106, 110, 119, 120}) {
        HandlePenMove(x, 105);
        EXPECT_TRUE(calls.empty()) << "x " << x;
        EXPECT_EQ(GameState.firstCell, 27);
    }
    for (int y : {31, 60, 90, 120, 150}) { // along the line between columns 3 and 4
        HandlePenMove(120, y);
        EXPECT_TRUE(calls.empty()) << "y " << y;
    }
    EXPECT_EQ(Repaints(), 0);
    HandlePenMove(121, 105);
    EXPECT_EQ(SwapFrames(), 20);
    EXPECT_EQ(calls.front().firstCell, 27);
    EXPECT_EQ(calls.front().secondCell, 28);
    EXPECT_EQ(Repaints(), 1);
    EXPECT_EQ(GameState.firstCell, NO_CELL);
    EXPECT_EQ(GameState.penDown, 0);
    calls.clear();
    for (Point p : {Inside(28), Inside(27), Inside(29), Inside(36)}) {
        HandlePenMove(p.x, p.y);
    }
    HandlePenUp();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Repaints(), 0);
    EXPECT_EQ(GameState.firstCell, NO_CELL);
    EXPECT_TRUE(BoardUnchanged());
}

TEST_F(PenHandlersTest, DragOffTheBoardAlongLinesAndIntoTheStatusRowNeverSwaps) {
    HandlePenDown(Inside(59).x, Inside(59).y); // bottom row
    calls.clear();
    for (Point p : {Point{105, 239}, Point{105, 240}, Point{105, 255}, Point{135, 250},
                    Point{120, 225}, Point{120, 239}, Point{90, 225}, Point{245, 225}}) {
        HandlePenMove(p.x, p.y);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Repaints(), 0);
    EXPECT_EQ(GameState.firstCell, 59);
    // Lifted without reaching a neighbour: the gem stays selected for a tap.
    HandlePenUp();
    HandlePenDown(Inside(60).x, Inside(60).y);
    EXPECT_EQ(SwapFrames(), 20);
    EXPECT_EQ(Repaints(), 1);
}

TEST_F(PenHandlersTest, StrokeThatBeginsOnNoCellSelectsAndSwapsNothing) {
    HandlePenDown(30, 30);
    for (Point p : {Inside(0), Inside(1), Inside(9), Inside(8), Point{15, 250}}) {
        HandlePenMove(p.x, p.y);
    }
    HandlePenUp();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Repaints(), 0);
    EXPECT_EQ(GameState.firstCell, NO_CELL);
}

// Tap-tap: after the swap the pen still counts as down but nothing is selected, so the moves
// before the pen-up do nothing; the next pen-down starts afresh.
TEST_F(PenHandlersTest, EventsAfterATapTapSwapDoNothingUntilTheNextPenDown) {
    HandlePenDown(Inside(27).x, Inside(27).y);
    HandlePenUp();
    HandlePenDown(Inside(35).x, Inside(35).y);
    EXPECT_EQ(SwapFrames(), 20);
    EXPECT_EQ(Repaints(), 1);
    EXPECT_EQ(GameState.penDown, 1);
    calls.clear();
    for (Point p : {Inside(34), Inside(36), Inside(27), Inside(43)}) {
        HandlePenMove(p.x, p.y);
    }
    HandlePenUp();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Repaints(), 0);
    EXPECT_EQ(GameState.firstCell, NO_CELL);
    HandlePenDown(Inside(36).x, Inside(36).y);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].firstCell, 36);
    EXPECT_EQ(Repaints(), 0);
}

// A selection finished by pressing where no cell is hit and sliding onto a neighbour.
TEST_F(PenHandlersTest, SelectionCanBeFinishedByPressingOffTheGridAndSliding) {
    HandlePenDown(Inside(20).x, Inside(20).y);
    HandlePenUp();
    HandlePenDown(150, 60); // a grid corner
    EXPECT_EQ(GameState.firstCell, 20);
    EXPECT_EQ(calls.size(), 1u);
    HandlePenMove(Inside(21).x, Inside(21).y);
    EXPECT_EQ(SwapFrames(), 20);
    EXPECT_EQ(Repaints(), 1);
    EXPECT_EQ(GameState.penDown, 0);
}

} // namespace
} // namespace vantrel::testing
