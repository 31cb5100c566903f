// rules_fixture.h: what the rules tests share: a fixture that restores GameState, the hooks and
// the generator around every test, hand-made boards, scripted random sources and recording hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"

namespace rules_test {

// Board text: 8 rows of 8 digits, row 0 first; '0' is an empty cell. Spaces are ignored.
void SetBoard(const char* rows);
std::string BoardText();              // the board in the same form, rows joined by '/'
void SetNextTiles(const char* kinds); // 8 digits, column 0 first

// Random sources. The scripted one hands out the given kinds (as kind - 1, so rand() % 7 + 1
// gives the kind back) and then, once the script is spent, a 0,1,2,... count; every draw counts.
void UseCountingSource();
void UseScriptedSource(const std::vector<int>& kinds);
int DrawsTaken();

// One hook call and the state at that moment.
struct Frame {
    bool full; // ShowFullFrame rather than ShowFrame
    GameStateRecord state;
};
const std::vector<Frame>& RecordedFrames();
void InstallRecordingHooks();

// The names of the fields in which two records differ, "" when they agree in every field.
std::string StateDifference(const GameStateRecord& a, const GameStateRecord& b);

// A run of three or more in any row or column, found independently of FindMatches.
bool BoardHasRun();
bool BoardIsFull();

// A frame as the tables describe it: which hook, the three animation fields and chain.
struct FrameSummary {
    bool full;
    int swapOffset;
    int vanishPhase;
    int fallOffset;
    int chain;
    bool operator==(const FrameSummary&) const = default;
};
void PrintTo(const FrameSummary& f, std::ostream* os);
std::vector<FrameSummary> Summaries();

// Builders for the expected series of frames.
void AddSwapFrames(std::vector<FrameSummary>& out, int chain);
void AddVanishFrames(std::vector<FrameSummary>& out, int chain);
void AddFallFrames(std::vector<FrameSummary>& out, int passes, int chain);
void AddFullFrame(std::vector<FrameSummary>& out, int chain);

// The offsets of the fall frames of one ResolveMove with `passes` gravity passes.
std::vector<int> FallOffsets(int passes);

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The state of a board between moves at level 1, chain 0 as a pen-down leaves it.
    void ReadyForMove(const char* rows, const char* next);
};

} // namespace rules_test
