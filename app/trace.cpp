// trace.cpp: GameState as one JSON line. Reads the game's record; writes nothing to it.
#include "app/trace.h"

#include "game/game_state.h"

namespace vantrel {
namespace {

template <typename T> void AppendArray(std::string& out, const char* name, const T* values, int n) {
    out += ",\"";
    out += name;
    out += "\":[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(static_cast<int>(values[i]));
    }
    out += ']';
}

void AppendNumber(std::string& out, const char* name, int value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += std::to_string(value);
}

} // namespace

std::string GameStateTraceLine(const char* hook) {
    const GameStateRecord& g = GameState;
    std::string out = "{\"hook\":\"";
    out += hook;
    out += '"';
    AppendArray(out, "Board", g.Board, BOARD_CELLS);
    AppendArray(out, "MatchMarks", g.MatchMarks, BOARD_CELLS);
    AppendArray(out, "NextTiles", g.NextTiles, BOARD_COLUMNS);
    AppendNumber(out, "level", g.level);
    AppendNumber(out, "score", g.score);
    AppendNumber(out, "movePoints", g.movePoints);
    AppendNumber(out, "chain", g.chain);
    AppendNumber(out, "firstCell", g.firstCell);
    AppendNumber(out, "secondCell", g.secondCell);
    AppendNumber(out, "penDown", g.penDown);
    AppendNumber(out, "swapOffset", g.swapOffset);
    AppendNumber(out, "vanishPhase", g.vanishPhase);
    AppendNumber(out, "fallOffset", g.fallOffset);
    out += '}';
    return out;
}

} // namespace vantrel
