// rules_fixture.cpp: the shared fixture, boards, random sources and recording hooks of the rules
// tests.
#include "rules_fixture.h"

#include <cstring>
#include <ostream>

#include "game/frame_hooks.h"
#include "vantrel/crt.h"

namespace rules_test {
namespace {

// GameState is constant-initialised, so this copy holds the values the program starts with.
const GameStateRecord initialState = GameState;
const FrameHooks initialHooks = frameHooks;

std::vector<int> script;
size_t scriptPos = 0;
int draws = 0;
std::vector<Frame> frames;

int ScriptedRand() {
    int value;
    if (scriptPos < script.size()) {
        value = script[scriptPos] - 1;
    } else {
        value = static_cast<int>(scriptPos - script.size());
    }
    scriptPos++;
    draws++;
    return value;
}

void RecordFrame() {
    frames.push_back({false, GameState});
}
void RecordFullFrame() {
    frames.push_back({true, GameState});
}

} // namespace

void SetBoard(const char* rows) {
    int cell = 0;
    for (const char* p = rows; *p != '\0'; p++) {
        if (*p == ' ') {
            continue;
        }
        ASSERT_TRUE(*p >= '0' && *p <= '7') << "bad board text " << rows;
        ASSERT_LT(cell, BOARD_CELLS);
        GameState.Board[cell++] = static_cast<signed char>(*p - '0');
    }
    ASSERT_EQ(cell, BOARD_CELLS) << rows;
}

std::string BoardText() {
    std::string text;
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        if (cell > 0 && cell % 8 == 0) {
            text += '/';
        }
        text += static_cast<char>('0' + GameState.Board[cell]);
    }
    return text;
}

void SetNextTiles(const char* kinds) {
    ASSERT_EQ(std::strlen(kinds), 8u);
    for (int column = 0; column < 8; column++) {
        GameState.NextTiles[column] = static_cast<signed char>(kinds[column] - '0');
    }
}

void UseCountingSource() {
    UseScriptedSource({});
}

void UseScriptedSource(const std::vector<int>& kinds) {
    script = kinds;
    scriptPos = 0;
    draws = 0;
    vantrel::SetRandomSource(ScriptedRand);
}

int DrawsTaken() {
    return draws;
}

const std::vector<Frame>& RecordedFrames() {
    return frames;
}

void InstallRecordingHooks() {
    frames.clear();
    frameHooks.ShowFrame = RecordFrame;
    frameHooks.ShowFullFrame = RecordFullFrame;
}

std::string StateDifference(const GameStateRecord& a, const GameStateRecord& b) {
    std::string out;
    auto note = [&out](bool differs, const char* name) {
        if (differs) {
            out += out.empty() ? "" : " ";
            out += name;
        }
    };
    note(std::memcmp(a.Board, b.Board, sizeof(a.Board)) != 0, "Board");
    note(std::memcmp(a.MatchMarks, b.MatchMarks, sizeof(a.MatchMarks)) != 0, "MatchMarks");
    note(std::memcmp(a.NextTiles, b.NextTiles, sizeof(a.NextTiles)) != 0, "NextTiles");
    note(a.level != b.level, "level");
    note(a.score != b.score, "score");
    note(a.movePoints != b.movePoints, "movePoints");
    note(a.chain != b.chain, "chain");
    note(std::memcmp(a.levelThresholds, b.levelThresholds, sizeof(a.levelThresholds)) != 0,
         "levelThresholds");
    note(a.firstCell != b.firstCell, "firstCell");
    note(a.secondCell != b.secondCell, "secondCell");
    note(a.penDown != b.penDown, "penDown");
    note(a.swapOffset != b.swapOffset, "swapOffset");
    note(a.swapStep != b.swapStep, "swapStep");
    note(a.vanishPhase != b.vanishPhase, "vanishPhase");
    note(a.fallOffset != b.fallOffset, "fallOffset");
    note(a.fallStep != b.fallStep, "fallStep");
    note(std::memcmp(a.scoreLabel, b.scoreLabel, sizeof(a.scoreLabel)) != 0, "scoreLabel");
    note(std::memcmp(a.levelLabelFormat, b.levelLabelFormat, sizeof(a.levelLabelFormat)) != 0,
         "levelLabelFormat");
    return out;
}

bool BoardHasRun() {
    for (int a = 0; a < 8; a++) {
        for (int b = 0; b + 2 < 8; b++) {
            signed char row = GameState.Board[a * 8 + b];
            if (row != 0 && row == GameState.Board[a * 8 + b + 1] &&
                row == GameState.Board[a * 8 + b + 2]) {
                return true;
            }
            signed char column = GameState.Board[b * 8 + a];
            if (column != 0 && column == GameState.Board[(b + 1) * 8 + a] &&
                column == GameState.Board[(b + 2) * 8 + a]) {
                return true;
            }
        }
    }
    return false;
}

bool BoardIsFull() {
    for (int cell = 0; cell < BOARD_CELLS; cell++) {
        if (GameState.Board[cell] < 1 || GameState.Board[cell] > 7) {
            return false;
        }
    }
    return true;
}

void PrintTo(const FrameSummary& f, std::ostream* os) {
    *os << (f.full ? "ShowFullFrame" : "ShowFrame") << "{swap " << f.swapOffset << ", vanish "
        << f.vanishPhase << ", fall " << f.fallOffset << ", chain " << f.chain << "}";
}

std::vector<FrameSummary> Summaries() {
    std::vector<FrameSummary> out;
    for (const Frame& f : frames) {
        out.push_back(
            {f.full, f.state.swapOffset, f.state.vanishPhase, f.state.fallOffset, f.state.chain});
    }
    return out;
}

void AddSwapFrames(std::vector<FrameSummary>& out, int chain) {
    for (int offset = 3; offset <= 30; offset += 3) {
        out.push_back({false, offset, -1, -1, chain});
    }
}

void AddVanishFrames(std::vector<FrameSummary>& out, int chain) {
    for (int phase = 1; phase <= 5; phase++) {
        out.push_back({false, -1, phase, -1, chain});
    }
}

std::vector<int> FallOffsets(int passes) {
    // Written out as the fall-speed table gives them, so a fault in the acceleration shows.
    static const std::vector<std::vector<int>> table = {
        {0, 5, 11, 18, 26}, {0, 10, 21}, {0, 13, 27}, {0, 16}, {0, 18}, {0, 20}, {0, 22}, {0, 24},
    };
    std::vector<int> out;
    for (int pass = 0; pass < passes; pass++) {
        out.insert(out.end(), table[pass].begin(), table[pass].end());
    }
    return out;
}

void AddFallFrames(std::vector<FrameSummary>& out, int passes, int chain) {
    for (int offset : FallOffsets(passes)) {
        out.push_back({false, -1, -1, offset, chain});
    }
}

void AddFullFrame(std::vector<FrameSummary>& out, int chain) {
    out.push_back({true, -1, -1, -1, chain});
}

void RulesTest::SetUp() {
    GameState = initialState;
    frameHooks = initialHooks;
    frames.clear();
}

void RulesTest::TearDown() {
    vantrel::SetRandomSource(nullptr);
    vantrel::ClearForcedSeed();
    frameHooks = initialHooks;
    GameState = initialState;
}

void RulesTest::ReadyForMove(const char* rows, const char* next) {
    SetBoard(rows);
    SetNextTiles(next);
    ASSERT_FALSE(BoardHasRun()) << "fixture board must hold no run: " << BoardText();
    GameState.level = 1;
    GameState.score = 0;
    GameState.chain = 0; // the pen-down sets it just before the swap
    InstallRecordingHooks();
}

} // namespace rules_test
